#include <mutex>

#include "Platform/user/ForeignWindows.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

using namespace Platform::user;

namespace {

bool Contains(const RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Topmost windows lie above the others; among equals the later raised one is on top.
bool Above(const Window& a, const Window* b) {
  if (!b) return true;
  const bool aTop = (a.exStyle & WS_EX_TOPMOST) != 0, bTop = (b->exStyle & WS_EX_TOPMOST) != 0;
  return aTop != bTop ? aTop : a.zOrder >= b->zOrder;
}

// With TableLock() held: the uppermost shown window with that parent (null: a top-level window)
// at the point, given in the parent's client coordinates (the screen's for top-level windows).
Window* UppermostAt(HWND parent, const POINT& point) {
  Window* best = nullptr;
  for (auto& entry : WindowsLocked()) {
    Window& w = *entry.second;
    if (w.parent != parent || w.remote || !w.visible || w.minimized || w.destroying) continue;
    // A disabled child lets its parent have the point, as hidden ones do.
    if (parent && !w.enabled) continue;
    if (Contains(w.rect, point) && Above(w, best)) best = &w;
  }
  return best;
}

}  // namespace

namespace {

// Where none of ours is, another program's window on the X screen.
HWND ForeignWindowAt(const POINT& point) {
  const unsigned long xWindow = XClientWindowAt(point);
  return xWindow ? ForeignHandle(xWindow) : nullptr;
}

HWND OwnWindowAt(POINT point) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* found = UppermostAt(nullptr, point);
  if (!found) return nullptr;
  POINT inside{point.x - found->rect.left, point.y - found->rect.top};
  while (Window* child = UppermostAt(found->handle, inside)) {
    inside.x -= child->rect.left;
    inside.y -= child->rect.top;
    found = child;
  }
  return found->handle;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  HWND own = OwnWindowAt(point);
  return own ? own : ForeignWindowAt(point);
}
