#include "Platform/user/ForeignWindows.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/kernel/LastError.h"
#include "Platform/user/Display.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

namespace Platform {
namespace user {

HWND ForeignHandle(unsigned long xWindow) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (auto& entry : WindowsLocked()) {
    if (entry.second->foreign == xWindow) return entry.second->handle;
  }
  auto window = std::make_shared<Window>();
  window->remote = true;
  window->foreign = xWindow;
  window->style = WS_OVERLAPPEDWINDOW;  // a program's window on the desktop
  window->windowClass = std::make_shared<WindowClass>();
  return AddWindowLocked(window).handle;
}

unsigned long ForeignWindowOf(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w ? w->foreign : 0;
}

unsigned long LiveForeignWindow(HWND window) {
  const unsigned long xWindow = ForeignWindowOf(window);
  if (!xWindow || XWindowAlive(xWindow)) return xWindow;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (w && w->foreign == xWindow) RemoveWindowLocked(window);
  return 0;
}

namespace {

// Where `window`'s client area lies in its top-level window (which the X window that shows it
// covers from its corner); with the table's lock held.
POINT OriginInRootLocked(HWND window) {
  POINT origin{0, 0};
  for (Window* w = FindLocked(window); w && w->parent; w = FindLocked(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

// Where `window`'s client area lies on the screen; with the table's lock held.
POINT ScreenOriginLocked(HWND window) {
  POINT origin{0, 0};
  for (Window* w = FindLocked(window); w; w = FindLocked(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

// Whether `window` and its parents below the top-level window are shown (the top-level window's X
// window shows or hides what it holds itself); with the table's lock held.
bool ShownInRootLocked(HWND window) {
  for (Window* w = FindLocked(window); w && w->parent; w = FindLocked(w->parent))
    if (!w->visible) return false;
  return true;
}

bool IsBelowLocked(const Window& w, HWND ancestor) {
  for (const Window* up = FindLocked(w.parent); up; up = FindLocked(up->parent))
    if (up->handle == ancestor) return true;
  return false;
}

// The window's new parent recorded; one its old parent hid for being hidden shows again.
HWND RecordParent(HWND window, unsigned long xWindow, HWND parent, const POINT& origin) {
  HWND previous = nullptr;
  bool hidden = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return nullptr;
    previous = w->parent;
    hidden = w->foreignHidden;
    w->parent = parent;
    w->foreignOrigin = origin;
    w->foreignHidden = false;
  }
  if (hidden) XShowWindow(xWindow, true);
  return previous;
}

HWND ToDesktop(HWND window, unsigned long xWindow) {
  RECT shown{};
  if (!XWindowRect(xWindow, &shown) || !XReparent(xWindow, 0, POINT{shown.left, shown.top})) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return RecordParent(window, xWindow, nullptr, POINT{0, 0});
}

}  // namespace

HWND SetForeignParent(HWND window, HWND parent) {
  const unsigned long xWindow = LiveForeignWindow(window);
  if (!xWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!parent || parent == DesktopWindow()) return ToDesktop(window, xWindow);
  // Only a window of ours that shows on the display can hold it; the display keeps it on the
  // screen should this process end while it does.
  const unsigned long host = IsOwnWindow(parent) ? HoldInDisplay(parent, xWindow) : 0;
  if (!host) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT shown{};
  if (!XWindowRect(xWindow, &shown)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  POINT origin{}, from{};
  {
    std::lock_guard<std::mutex> guard(TableLock());
    origin = OriginInRootLocked(parent);
    Window* w = FindLocked(window);
    if (w && w->parent) from = ScreenOriginLocked(w->parent);
  }
  // Its place in the new parent is the one it had in the old (the screen, for a top-level window).
  const POINT at{origin.x + shown.left - from.x, origin.y + shown.top - from.y};
  if (!XReparent(xWindow, host, at)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND previous = RecordParent(window, xWindow, parent, origin);
  FollowForeignParents(GetAncestor(parent, GA_ROOT));  // hidden if the parent is
  SetLastError(ERROR_SUCCESS);
  return previous;
}

void ReleaseForeignBelow(HWND window) {
  std::vector<std::pair<HWND, unsigned long>> held;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    for (auto& entry : WindowsLocked()) {
      const Window& w = *entry.second;
      if (w.foreign && w.parent && IsBelowLocked(w, window)) held.emplace_back(w.handle, w.foreign);
    }
  }
  for (const auto& h : held) ToDesktop(h.first, h.second);
}

void FollowForeignParents(HWND root) {
  struct Follow {
    unsigned long xWindow;
    POINT by;
    int show;  // 1 show, -1 hide, 0 as it is
  };
  std::vector<Follow> follows;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    for (auto& entry : WindowsLocked()) {
      Window& w = *entry.second;
      if (!w.foreign || !w.parent || !IsBelowLocked(w, root)) continue;
      const POINT origin = OriginInRootLocked(w.parent);
      const bool hidden = !ShownInRootLocked(w.parent);
      Follow f{w.foreign, POINT{origin.x - w.foreignOrigin.x, origin.y - w.foreignOrigin.y},
               hidden == w.foreignHidden ? 0 : (hidden ? -1 : 1)};
      w.foreignOrigin = origin;
      w.foreignHidden = hidden;
      if (f.by.x || f.by.y || f.show) follows.push_back(f);
    }
  }
  for (const Follow& f : follows) {
    POINT at{};
    if ((f.by.x || f.by.y) && XWindowPlace(f.xWindow, &at)) {
      at.x += f.by.x;
      at.y += f.by.y;
      XPlaceWindow(f.xWindow, &at, nullptr);
    }
    if (f.show) XShowWindow(f.xWindow, f.show > 0);
  }
}

POINT ForeignOrigin(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || !w->foreign || !w->parent) return POINT{0, 0};
  w->foreignOrigin = OriginInRootLocked(w->parent);
  return w->foreignOrigin;
}

bool AccessForeignLong(HWND window, int index, const LONG_PTR* value, LONG_PTR* previous) {
  if (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWLP_USERDATA) return false;
  const unsigned long xWindow = ForeignWindowOf(window);
  if (!xWindow) return false;
  const bool viewable = index == GWL_STYLE && XWindowViewable(xWindow);
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || w->foreign != xWindow) return false;
  if (index == GWLP_USERDATA) {
    *previous = w->userData;
    if (value) w->userData = *value;
    return true;
  }
  // The style says what it is to us; showing and hiding it goes through ShowWindow.
  DWORD& bits = index == GWL_STYLE ? w->style : w->exStyle;
  const DWORD shown = viewable ? WS_VISIBLE : 0;
  *previous = static_cast<LONG_PTR>(static_cast<LONG>(bits | shown));
  if (value) bits = static_cast<DWORD>(*value) & ~(index == GWL_STYLE ? static_cast<DWORD>(WS_VISIBLE) : 0);
  return true;
}

}  // namespace user
}  // namespace Platform
