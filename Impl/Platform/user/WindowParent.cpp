// Moving a window under another parent, and walking a window's descendants.
#include <cwchar>
#include <vector>

#include "Platform/kernel/LastError.h"
#include "Platform/user/ChildOfClass.h"
#include "Platform/user/Display.h"
#include "Platform/user/Endpoints.h"
#include "Platform/user/ForeignWindows.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

namespace {

// Whether `window` is `ancestor` or lies below it; with the table's lock held.
bool IsSelfOrBelowLocked(HWND window, HWND ancestor) {
  for (Window* w = FindLocked(window); w; w = FindLocked(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

void Descendants(HWND window, std::vector<HWND>& found) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    for (auto& entry : WindowsLocked())
      if (entry.second->parent == window && !entry.second->destroying) children.push_back(entry.second->handle);
  }
  for (HWND child : children) {
    found.push_back(child);
    Descendants(child, found);
  }
}

}  // namespace

HWND SetParent(HWND window, HWND parent) {
  if (ForeignWindowOf(window)) return SetForeignParent(window, parent);
  if (!IsOwnWindow(window)) return nullptr;
  HWND previous = nullptr;
  std::string endpoint;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    Window* p = parent ? FindLocked(parent) : nullptr;
    if (!w || (parent && (!p || p->remote || IsSelfOrBelowLocked(parent, window)))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    previous = w->parent;
    w->parent = parent;
    w->zOrder = NextZOrderLocked();
    if (parent) {
      w->owner = nullptr;
      endpoint.swap(w->endpoint);  // a child is no longer reachable from other processes
    }
  }
  SetLastError(ERROR_SUCCESS);
  if (!endpoint.empty()) CloseEndpoint(endpoint);
  if (parent && !previous) {
    // Its X window goes: other programs' windows it holds go back to the desktop first.
    ReleaseForeignBelow(window);
    DropDisplay(window);
  }
  if (!parent && previous) {
    const std::string opened = OpenEndpoint(window);
    std::lock_guard<std::mutex> guard(TableLock());
    if (Window* w = FindLocked(window)) w->endpoint = opened;
  }
  SyncDisplay(window);
  return previous;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data) {
  if (!callback) return FALSE;
  std::vector<HWND> found;
  Descendants(parent, found);
  for (HWND child : found)
    if (IsWindow(child) && !callback(child, data)) break;
  return TRUE;
}

HWND Platform::ChildOfClass(HWND parent, const wchar_t* windowClass) {
  std::vector<HWND> found;
  Descendants(parent, found);
  for (HWND child : found) {
    wchar_t name[256] = {};
    if (IsWindow(child) && GetClassNameW(child, name, 256) && wcscasecmp(name, windowClass) == 0) return child;
  }
  return nullptr;
}
