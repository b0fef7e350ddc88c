// A window's device context is a snapshot: a memory context holding a bitmap of the window's size
// with what the window (and its children) paint, taken when it is asked for, on the window's own
// thread also when another thread asks. Copies out of it (BitBlt) see the window; drawing into it
// does not reach the window.
#include <cairo.h>

#include <memory>
#include <mutex>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/ScreenSource.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Paint.h"
#include "Platform/user/Screen.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace {

// How long a thread that is not the window's waits for the window's thread to paint it.
constexpr DWORD kOwnerPaintMs = 500;

HDC Snapshot(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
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

// A snapshot taken for another thread, which may have stopped waiting for it.
struct OwnerSnapshot {
  std::mutex lock;
  HDC dc = nullptr;
  bool abandoned = false;
};

// The window paints on its own thread, as a message sent there would run: painting (and the
// display behind it) never leaves the window's thread.
HDC SnapshotOnOwner(HWND window) {
  auto shot = std::make_shared<OwnerSnapshot>();
  const bool ran = Platform::user::RunOnWindowThread(
      window,
      [shot, window] {
        std::lock_guard<std::mutex> guard(shot->lock);
        if (!shot->abandoned) shot->dc = Snapshot(window);
      },
      kOwnerPaintMs);
  std::lock_guard<std::mutex> guard(shot->lock);
  shot->abandoned = true;
  if (!ran && !shot->dc) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return shot->dc;
}

}  // namespace

HDC GetWindowDC(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The desktop shows what the screen shows.
  if (window == GetDesktopWindow()) return Platform::CreateScreenDC(rect);
  if (Platform::user::OwnerThread(window) == GetCurrentThreadId()) return Snapshot(window);
  return SnapshotOnOwner(window);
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
