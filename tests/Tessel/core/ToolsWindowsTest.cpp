#include <gtest/gtest.h>

#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Platform/wininet/ConnectedState.h"
#include "Tessel/core/Tools.h"

namespace {

HWND TopLevel(DWORD style) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = L"ToolsTestWindow";
  RegisterClassW(&windowClass);
  return CreateWindowW(L"ToolsTestWindow", L"", style, 10, 10, 64, 48, nullptr, nullptr, nullptr, nullptr);
}

TEST(FrameworkToolsWindows, AnAttachedWindowFillsTheScreenAndKeepsItsStyle) {
  HWND parent = TopLevel(WS_OVERLAPPEDWINDOW);
  HWND child = TopLevel(WS_POPUP);
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  EXPECT_EQ(CTools::AttachChildWindow(parent, child), nullptr);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), style);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)), WS_CHILD | WS_VISIBLE);
  RECT rect{};
  GetClientRect(child, &rect);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(CTools::AttachChildWindow(nullptr, child), parent);
  EXPECT_EQ(GetParent(child), nullptr);
  DestroyWindow(child);
  DestroyWindow(parent);
}

TEST(FrameworkToolsWindows, AWindowsImageReplacesTheClipboard) {
  HWND window = TopLevel(WS_POPUP);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HBITMAP old = CreateBitmap(2, 2, 1, 32, nullptr);
  SetClipboardData(CF_BITMAP, reinterpret_cast<HANDLE>(old));
  CloseClipboard();

  ASSERT_TRUE(CTools::CopyWindowToClipboard(window));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE image = GetClipboardData(CF_BITMAP);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(image), sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 64);
  EXPECT_EQ(info.bmHeight, 48);
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(old), sizeof info, &info), 0);  // freed with the old contents
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(window);
  EXPECT_FALSE(CTools::CopyWindowToClipboard(window));
}

TEST(FrameworkToolsWindows, VideoWindowsShareOneClass) {
  HWND parent = TopLevel(WS_OVERLAPPEDWINDOW);
  HWND first = CTools::CreateWnd(parent, 320, 240);
  HWND second = CTools::CreateWnd(parent, 160, 120);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  wchar_t name[16] = {};
  GetClassNameW(second, name, 16);
  EXPECT_STREQ(name, L"Video");
  GetWindowTextW(second, name, 16);
  EXPECT_STREQ(name, L"Video");
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_TRUE(GetWindowLongPtrW(first, GWL_STYLE) & WS_VISIBLE);
  RECT rect{};
  GetWindowRect(second, &rect);
  EXPECT_EQ(rect.right - rect.left, 160);
  EXPECT_EQ(rect.bottom - rect.top, 120);
  DestroyWindow(parent);
  EXPECT_EQ(CTools::CreateWnd(parent, 10, 10), nullptr);  // a parent that is gone
}

TEST(FrameworkToolsWindows, WithoutANetworkTheUserIsTold) {
  std::vector<std::wstring> told;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) {
    told.push_back(r.text);
    return IDOK;
  });
  DWORD flags = 0;
  const bool connected = InternetGetConnectedStateExW(&flags, nullptr, 0, 0) != FALSE;
  EXPECT_EQ(CTools::IsNetConnected(), connected);
  EXPECT_EQ(told, connected ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"not connected"});
}

}  // namespace
