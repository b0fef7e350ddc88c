// A window's device context is a snapshot: a memory context holding a bitmap of the window's size
// with what the window (and its children) paint, taken when it is asked for. Copies out of it
// (BitBlt) see the window; drawing into it does not reach the window.
#include <cairo.h>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/ScreenSource.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Paint.h"
#include "Platform/user/Screen.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

HDC GetWindowDC(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The desktop and windows of other threads, which cannot be asked to paint here, show what the
  // screen shows at their place.
  if (Platform::user::OwnerThread(window) != GetCurrentThreadId()) return Platform::CreateScreenDC(rect);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right - rect.left, rect.bottom - rect.top);
  DeleteDC(screen);
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return nullptr;
  }
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  cairo_t* cr = cairo_create(Platform::DeviceSurface(dc));
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Platform::PaintWindow(window, cr);
  cairo_destroy(cr);
  return dc;
}

HDC GetDC(HWND window) { return GetWindowDC(window ? window : GetDesktopWindow()); }

int ReleaseDC(HWND, HDC dc) {
  // Selecting another bitmap hands back the snapshot's own, which goes with its context; a
  // context of the screen holds none.
  HBITMAP placeholder = CreateBitmap(1, 1, 1, 1, nullptr);
  HGDIOBJ snapshot = SelectObject(dc, reinterpret_cast<HGDIOBJ>(placeholder));
  if (!snapshot) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(placeholder));
    return DeleteDC(dc) ? 1 : 0;
  }
  const BOOL deleted = snapshot && DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(placeholder));
  if (snapshot) DeleteObject(snapshot);
  return deleted ? 1 : 0;
}
