// Window helpers: hosting a window as a full-screen child, window images on the clipboard, the
// video window, re-rendering HTML windows, and the network check.
#include "Common/LogHelper.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/wininet/ConnectedState.h"
#include "Tessel/core/Tools.h"

namespace {

const wchar_t kVideoClass[] = L"Video";
// The system colour brush the video window's class paints its background with.
const uintptr_t kVideoBackground = 5;

// The window's image as a bitmap of its own; null when it cannot be taken.
HBITMAP WindowImage(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return nullptr;
  HDC windowDc = GetWindowDC(window);
  if (!windowDc) return nullptr;
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, rect.right - rect.left, rect.bottom - rect.top);
  bool copied = false;
  if (memory && bitmap) {
    HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    copied = BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, windowDc, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, previous);
  }
  if (memory) DeleteDC(memory);
  ReleaseDC(window, windowDc);
  if (copied) return bitmap;
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  return nullptr;
}

}  // namespace

HWND CTools::AttachChildWindow(HWND parent, HWND child) {
  SetWindowLongPtrW(child, GWLP_USERDATA, GetWindowLongPtrW(child, GWL_STYLE));
  SetWindowLongPtrW(child, GWL_STYLE, static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE));
  HWND previous = SetParent(child, parent);
  MoveWindow(child, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);
  ShowWindow(child, SW_SHOW);
  return previous;
}

bool CTools::CopyWindowToClipboard(HWND window) {
  HBITMAP image = WindowImage(window);
  if (!image) return false;
  if (!OpenClipboard(window)) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(image));
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_BITMAP, reinterpret_cast<HANDLE>(image)) != nullptr;
  CloseClipboard();
  if (!set) DeleteObject(reinterpret_cast<HGDIOBJ>(image));
  return set;
}

HWND CTools::CreateWnd(HWND parent, int width, int height) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(kVideoBackground);
  windowClass.lpszClassName = kVideoClass;
  RegisterClassW(&windowClass);  // fails harmlessly once the class exists
  HWND window = CreateWindowW(kVideoClass, kVideoClass, WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent, nullptr,
                              nullptr, nullptr);
  if (!window)
    CLogHelper::Log(1, L"CTools::CreateWnd()", L"Create Windows Failed -err=%d", static_cast<int>(GetLastError()));
  return window;
}

bool CTools::IsNetConnected() {
  DWORD flags = 0;
  if (InternetGetConnectedStateExW(&flags, nullptr, 0, 0)) return true;
  ShowMessage(nullptr, L"not connected");
  return false;
}

BOOL RefreshLayoutWindows(HWND window, LPARAM depth) {
  // EnumChildWindows reaches every descendant: only the direct children go on down, so each
  // window re-renders once, after everything below it.
  struct Level {
    HWND parent;
    LPARAM depth;
  } level{window, depth + 1};
  EnumChildWindows(window, [](HWND child, LPARAM data) -> BOOL {
    const Level& below = *reinterpret_cast<const Level*>(data);
    if (GetParent(child) == below.parent) RefreshLayoutWindows(child, below.depth);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&level));
  HELEMENT root = nullptr;
  if (HTMLayoutGetRootElement(window, &root) == HLDOM_OK && root) HTMLayoutUpdateElement(root, TRUE);
  return TRUE;  // as a callback itself: on to the next window
}
