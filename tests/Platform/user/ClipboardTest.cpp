#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Paint.h"
#include "TestWindow.h"
#include "support/TestSupport.h"

namespace {

HGLOBAL Text(const wchar_t* text) {
  const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  GlobalUnlock(block);
  return block;
}

bool OpenFromAnotherThread() {
  bool opened = true;
  std::thread([&] {
    opened = OpenClipboard(nullptr) != FALSE;
    if (opened) CloseClipboard();
  }).join();
  return opened;
}

TEST(UserClipboard, OneThreadAtATimeAndOnlyWhileOpen) {
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, Text(L"early")), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenFromAnotherThread());
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL text = Text(L"hello");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
  EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT))), L"hello");
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(OpenFromAnotherThread());

  // Emptying frees what the clipboard held.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GlobalSize(text), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
}

TEST(UserWindowParent, AWindowMovesUnderAnotherParentAndBack) {
  HWND parent = UserTest::CreateTestWindow(UserTest::Default);
  HWND child = UserTest::CreateTestWindow(UserTest::Default, parent, WS_CHILD);
  HWND grandchild = UserTest::CreateTestWindow(UserTest::Default, child, WS_CHILD);
  HWND loose = UserTest::CreateTestWindow(UserTest::Default, nullptr, 0, L"loose");

  EXPECT_EQ(SetParent(loose, grandchild), nullptr);
  EXPECT_EQ(GetParent(loose), grandchild);
  EXPECT_EQ(FindWindowW(nullptr, L"loose"), nullptr);  // a child is no top-level window
  EXPECT_EQ(SetParent(parent, loose), nullptr);  // no window goes below itself
  EXPECT_EQ(GetParent(parent), nullptr);

  std::vector<HWND> seen;
  EnumChildWindows(parent, [](HWND w, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{child, grandchild, loose}));

  EXPECT_EQ(SetParent(loose, nullptr), grandchild);
  EXPECT_EQ(GetParent(loose), nullptr);
  EXPECT_EQ(FindWindowW(nullptr, L"loose"), loose);
  for (HWND w : {loose, parent}) DestroyWindow(w);
}

// A window painting its left half red: the window's context holds what it shows, and BitBlt
// copies from it.
TEST(UserWindowDC, TheWindowsContextHoldsWhatItPaints) {
  HWND window = UserTest::CreateTestWindow([](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != WM_PAINT) return UserTest::Default(w, message, wParam, lParam);
    cairo_t* cr = Platform::PaintContext();
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 20, 30);
    cairo_fill(cr);
    return 0;
  });
  MoveWindow(window, 0, 0, 40, 30, FALSE);
  HDC windowDc = GetWindowDC(window);
  ASSERT_NE(windowDc, nullptr);
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP copy = CreateCompatibleBitmap(windowDc, 40, 30);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(copy));
  ASSERT_TRUE(BitBlt(memory, 0, 0, 40, 30, windowDc, 0, 0, SRCCOPY));
  SelectObject(memory, previous);

  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, -30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<RGBQUAD> pixels(40 * 30);
  ASSERT_EQ(GetDIBits(memory, copy, 0, 30, pixels.data(), &info, DIB_RGB_COLORS), 30);
  EXPECT_EQ(pixels[5 * 40 + 3].rgbRed, 255);
  EXPECT_EQ(pixels[5 * 40 + 3].rgbGreen, 0);
  EXPECT_EQ(pixels[5 * 40 + 30].rgbGreen, 255);  // the untouched half stays white
  EXPECT_EQ(ReleaseDC(window, windowDc), 1);
  DeleteDC(memory);
  DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
  DestroyWindow(window);
}

// Another thread's copy of the window is painted on the window's thread while it handles what
// is sent to it; without that, the wait gives up.
TEST(UserWindowDC, AnotherThreadGetsTheContextFromTheWindowsThread) {
  static DWORD painter = 0;
  HWND window = UserTest::CreateTestWindow([](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != WM_PAINT) return UserTest::Default(w, message, wParam, lParam);
    painter = GetCurrentThreadId();
    cairo_t* cr = Platform::PaintContext();
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    return 0;
  });
  MoveWindow(window, 0, 0, 8, 8, FALSE);
  std::atomic<int> blue{-1};
  std::thread grabber([&] {
    HDC dc = GetDC(window);
    if (!dc) return blue.store(0);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(copy));
    BitBlt(memory, 0, 0, 8, 8, dc, 0, 0, SRCCOPY);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> pixels(64);
    GetDIBits(memory, copy, 0, 8, pixels.data(), &info, DIB_RGB_COLORS);
    blue.store(pixels[27].rgbBlue);
    SelectObject(memory, previous);
    DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
    DeleteDC(memory);
    ReleaseDC(window, dc);
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return blue.load() >= 0;
  }));
  grabber.join();
  EXPECT_EQ(blue.load(), 255);
  EXPECT_EQ(painter, GetCurrentThreadId());

  HDC unanswered = nullptr;  // the window's thread is busy joining
  std::thread late([&] { unanswered = GetDC(window); });
  late.join();
  EXPECT_EQ(unanswered, nullptr);
  DestroyWindow(window);
}

TEST(UserFileDialogs, WithoutAHookDialogsAreCancelledAndLongAnswersRefused) {
  wchar_t file[8] = L"a.txt";
  OPENFILENAMEW dialog{};
  dialog.lpstrFile = file;
  dialog.nMaxFile = 8;
  EXPECT_FALSE(GetOpenFileNameW(&dialog));
  Platform::ScopedFileDialogHook hook([](const Platform::FileDialogRequest&, std::wstring& chosen) {
    chosen = L"/a/much/longer/path.txt";
    return true;
  });
  EXPECT_FALSE(GetSaveFileNameW(&dialog));
  EXPECT_STREQ(file, L"a.txt");
}

}  // namespace
