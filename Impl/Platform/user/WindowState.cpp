#include "Platform/user/WindowState.h"

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Display.h"
#include "Platform/user/ForeignWindows.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

using namespace Platform::user;

namespace {

Window* LocalLocked(HWND window) {
  Window* w = FindLocked(window);
  if (w && !w->remote) return w;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

POINT ScreenOriginLocked(const Window& w) {
  POINT origin{w.rect.left, w.rect.top};
  for (Window* p = FindLocked(w.parent); p; p = FindLocked(p->parent)) {
    origin.x += p->rect.left;
    origin.y += p->rect.top;
  }
  return origin;
}

WPARAM SizeKind(const Window& w) {
  if (w.minimized) return SIZE_MINIMIZED;
  return w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

LPARAM ClientSize(const Window& w) { return MAKELPARAM(w.rect.right - w.rect.left, w.rect.bottom - w.rect.top); }

void ApplyZOrderLocked(Window& w, HWND insertAfter) {
  if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
  w.zOrder = insertAfter == HWND_BOTTOM ? 0 : NextZOrderLocked();
}

}  // namespace

namespace {

bool DesktopRect(HWND window, LPRECT rect) {
  if (window != DesktopWindow() || !rect) return false;
  *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return true;
}

}  // namespace

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (DesktopRect(window, rect)) return TRUE;
  if (const unsigned long xWindow = ForeignWindowOf(window)) return rect && XWindowRect(xWindow, rect) ? TRUE : FALSE;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !rect) return FALSE;
  const POINT origin = ScreenOriginLocked(*w);
  *rect = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (DesktopRect(window, rect)) return TRUE;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Held in one of our windows, it is placed in its parent's client area.
BOOL PlaceForeign(HWND window, unsigned long xWindow, int x, int y, int width, int height, UINT flags) {
  const POINT origin = ForeignOrigin(window);
  const POINT at{origin.x + x, origin.y + y};
  const SIZE size{width, height};
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    if (!XPlaceWindow(xWindow, flags & SWP_NOMOVE ? nullptr : &at, flags & SWP_NOSIZE ? nullptr : &size)) return FALSE;
  }
  if (flags & SWP_SHOWWINDOW) XShowWindow(xWindow, true);
  if (flags & SWP_HIDEWINDOW) XShowWindow(xWindow, false);
  return TRUE;
}

}  // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (const unsigned long xWindow = ForeignWindowOf(window)) return PlaceForeign(window, xWindow, x, y, width, height, flags);
  bool moved = false, sized = false;
  WPARAM kind = SIZE_RESTORED;
  LPARAM size = 0, position = 0;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = LocalLocked(window);
    if (!w) return FALSE;
    RECT next = w->rect;
    if (!(flags & SWP_NOMOVE)) next = RECT{x, y, x + (next.right - next.left), y + (next.bottom - next.top)};
    if (!(flags & SWP_NOSIZE)) next = RECT{next.left, next.top, next.left + width, next.top + height};
    moved = next.left != w->rect.left || next.top != w->rect.top;
    sized = next.right - next.left != w->rect.right - w->rect.left || next.bottom - next.top != w->rect.bottom - w->rect.top;
    w->rect = next;
    if (!(flags & SWP_NOZORDER)) ApplyZOrderLocked(*w, insertAfter);
    kind = SizeKind(*w);
    size = ClientSize(*w);
    position = MAKELPARAM(next.left, next.top);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  if (sized) SendMessageW(window, WM_SIZE, kind, size);
  if (moved) SendMessageW(window, WM_MOVE, 0, position);
  if (moved || sized || !(flags & SWP_NOZORDER)) SyncDisplay(window);
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !point) return FALSE;
  const POINT origin = ScreenOriginLocked(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !point) return FALSE;
  const POINT origin = ScreenOriginLocked(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  if (const unsigned long xWindow = ForeignWindowOf(window)) {
    const bool wasVisible = XWindowViewable(xWindow);
    XShowWindow(xWindow, command != SW_HIDE);
    return wasVisible ? TRUE : FALSE;
  }
  bool wasVisible = false, visible = false, resized = false;
  WPARAM kind = SIZE_RESTORED;
  LPARAM size = 0;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = LocalLocked(window);
    if (!w) return FALSE;
    wasVisible = w->visible;
    const bool wasMinimized = w->minimized, wasMaximized = w->maximized;
    w->visible = command != SW_HIDE;
    switch (command) {
      case SW_SHOWNORMAL:
      case SW_RESTORE:
        w->minimized = w->maximized = false;
        break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
        w->minimized = true;
        break;
      case SW_SHOWMAXIMIZED:
        w->minimized = false;
        w->maximized = true;
        break;
    }
    visible = w->visible;
    resized = wasMinimized != w->minimized || wasMaximized != w->maximized;
    kind = SizeKind(*w);
    size = ClientSize(*w);
  }
  if (visible != wasVisible) SendMessageW(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if (resized) SendMessageW(window, WM_SIZE, kind, size);
  SyncDisplay(window);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  if (const unsigned long xWindow = ForeignWindowOf(window)) return XWindowViewable(xWindow) ? TRUE : FALSE;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || w->remote) return FALSE;
  for (; w; w = FindLocked(w->parent)) {
    if (!w->visible) return FALSE;
  }
  return TRUE;
}

BOOL IsIconic(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && w->maximized && !w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = LocalLocked(window);
    if (!w) return FALSE;
    wasDisabled = !w->enabled;
    w->enabled = enable != FALSE;
  }
  if (wasDisabled == (enable != FALSE)) SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && !w->remote && w->enabled ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w) return FALSE;
  w->zOrder = NextZOrderLocked();
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
  std::shared_ptr<ThreadQueue> queue;
  HWND root = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = LocalLocked(window);
    if (!w) return FALSE;
    while (w->parent) w = FindLocked(w->parent);
    w->zOrder = NextZOrderLocked();
    ForegroundLocked() = w->handle;
    root = w->handle;
    queue = w->queue;
  }
  if (queue->threadId == GetCurrentThreadId()) queue->active = root;
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> guard(TableLock());
  return ForegroundLocked();
}

HWND SetActiveWindow(HWND window) {
  if (window && !IsOwnWindow(window)) return nullptr;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  HWND previous = queue->active;
  queue->active = window;
  return previous;
}

HWND GetActiveWindow() { return CurrentQueue()->active; }

HWND SetFocus(HWND window) {
  if (window && !IsOwnWindow(window)) return nullptr;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  HWND previous = queue->focus;
  if (previous == window) return previous;
  queue->focus = window;
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() { return CurrentQueue()->focus; }

HWND SetCapture(HWND window) {
  if (!IsOwnWindow(window)) return nullptr;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  HWND previous = queue->capture;
  queue->capture = window;
  Platform::user::GrabDisplayPointer(window);
  if (previous && previous != window) {
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

BOOL ReleaseCapture() {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  HWND previous = queue->capture;
  queue->capture = nullptr;
  if (previous) Platform::user::UngrabDisplayPointer();
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return CurrentQueue()->capture; }

// Without a display nothing is drawn; the calls still tell whether the window exists.
BOOL InvalidateRect(HWND window, LPCRECT, BOOL) {
  if (!window) return TRUE;
  if (!IsWindow(window)) return FALSE;
  InvalidateDisplay(window);
  return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN, BOOL erase) { return InvalidateRect(window, nullptr, erase); }

BOOL UpdateWindow(HWND window) { return InvalidateRect(window, nullptr, FALSE); }
