#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "Platform/kernel/LastError.h"
#include "Platform/user/Endpoints.h"
#include "Platform/user/ForeignWindows.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

using namespace Platform::user;

namespace {

// A local window, or null with the last error set; with the table's lock held.
Window* LocalLocked(HWND window) {
  Window* w = FindLocked(window);
  if (w && !w->remote) return w;
  SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

bool ExtraSlot(const Window& w, int index) {
  return index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w.extra.size();
}

// Reads or replaces one attribute; `value` null only reads.
LONG_PTR AccessLong(HWND window, int index, const LONG_PTR* value) {
  LONG_PTR foreign = 0;
  if (AccessForeignLong(window, index, value, &foreign)) return foreign;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(*value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(w->instance);
      if (value) w->instance = reinterpret_cast<HINSTANCE>(*value);
      return previous;
    case GWLP_HWNDPARENT:
      previous = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
      if (value && !w->parent) w->owner = reinterpret_cast<HWND>(*value);
      return previous;
    case GWLP_ID:
      previous = static_cast<LONG_PTR>(w->id);
      if (value) w->id = static_cast<UINT_PTR>(*value);
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG_PTR>(static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0)));
      if (value) {
        w->style = static_cast<DWORD>(*value) & ~WS_VISIBLE;
        w->visible = (static_cast<DWORD>(*value) & WS_VISIBLE) != 0;
      }
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
      if (value) w->exStyle = static_cast<DWORD>(*value);
      return previous;
    case GWLP_USERDATA:
      previous = w->userData;
      if (value) w->userData = *value;
      return previous;
  }
  if (!ExtraSlot(*w, index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(&previous, &w->extra[static_cast<size_t>(index)], sizeof(previous));
  if (value) std::memcpy(&w->extra[static_cast<size_t>(index)], value, sizeof(*value));
  return previous;
}

bool WantsClass(LPCWSTR className) { return className && (IS_INTRESOURCE(className) || *className); }
bool WantsTitle(LPCWSTR title) { return title && *title; }

HWND FindLocal(LPCWSTR className, LPCWSTR title) {
  std::lock_guard<std::mutex> guard(TableLock());
  std::shared_ptr<WindowClass> wanted = WantsClass(className) ? FindClassLocked(className) : nullptr;
  if (WantsClass(className) && !wanted) return nullptr;
  for (auto& entry : WindowsLocked()) {
    const Window& w = *entry.second;
    if (w.remote || w.parent || w.destroying) continue;
    if (wanted && w.windowClass != wanted) continue;
    if (WantsTitle(title) && w.title != title) continue;
    return w.handle;
  }
  return nullptr;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND window, int index) { return AccessLong(window, index, nullptr); }

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  SetLastError(ERROR_SUCCESS);
  return AccessLong(window, index, &value);
}

LONG GetWindowLongW(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrW(window, index)); }

LONG SetWindowLongW(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !name) return FALSE;
  w->props[name] = value;
  return TRUE;
}

HANDLE GetPropW(HWND window, LPCWSTR name) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !name) return nullptr;
  auto it = w->props.find(name);
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND window, LPCWSTR name) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = LocalLocked(window);
  if (!w || !name) return nullptr;
  auto it = w->props.find(name);
  if (it == w->props.end()) return nullptr;
  HANDLE value = it->second;
  w->props.erase(it);
  return value;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  {
    std::lock_guard<std::mutex> guard(TableLock());
    if (!LocalLocked(window)) return FALSE;
  }
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

namespace {

// Another program's window: its title as it stands now.
bool ForeignTitle(HWND window, std::wstring* title) {
  const unsigned long xWindow = ForeignWindowOf(window);
  return xWindow && XWindowTitle(xWindow, title);
}

}  // namespace

int GetWindowTextW(HWND window, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::wstring foreign;
  if (ForeignTitle(window, &foreign)) {
    const size_t copied = std::min(foreign.size(), static_cast<size_t>(size - 1));
    wmemcpy(buffer, foreign.data(), copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
  }
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w) {
    buffer[0] = L'\0';
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const size_t copied = std::min(w->title.size(), static_cast<size_t>(size - 1));
  wmemcpy(buffer, w->title.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<int>(copied);
}

int GetWindowTextLengthW(HWND window) {
  std::wstring foreign;
  if (ForeignTitle(window, &foreign)) return static_cast<int>(foreign.size());
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w ? static_cast<int>(w->title.size()) : 0;
}

HWND GetParent(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w->parent ? w->parent : w->owner;
}

HWND GetAncestor(HWND window, UINT flags) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w) return nullptr;
  // Other programs' windows on the desktop are top-level windows: their own root.
  if (w->foreign && !w->parent) return flags == GA_PARENT ? DesktopWindow() : w->handle;
  if (flags == GA_PARENT) return w->parent;
  while (w->parent) w = FindLocked(w->parent);
  if (flags == GA_ROOTOWNER) {
    while (w->owner && FindLocked(w->owner)) w = FindLocked(w->owner);
  }
  return w->handle;
}

HWND GetWindow(HWND window, UINT relation) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (relation == GW_OWNER) return w->owner;
  if (relation != GW_CHILD) return nullptr;
  for (auto& entry : WindowsLocked()) {
    if (entry.second->parent == window) return entry.second->handle;
  }
  return nullptr;
}

BOOL IsChild(HWND parent, HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (Window* w = FindLocked(window); w && w->parent; w = FindLocked(w->parent)) {
    if (w->parent == parent) return TRUE;
  }
  return FALSE;
}

int GetDlgCtrlID(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (auto& entry : WindowsLocked()) {
    const Window& w = *entry.second;
    if (w.parent == dialog && static_cast<int>(w.id) == id) return w.handle;
  }
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  std::string remote;
  DWORD threadId = 0;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    remote = w->remote ? w->endpoint : std::string();
    threadId = w->threadId;
  }
  if (processId) *processId = remote.empty() ? static_cast<DWORD>(getpid()) : EndpointProcess(remote);
  return threadId;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  if (HWND local = FindLocal(className, title)) return local;
  if (className && IS_INTRESOURCE(className)) return nullptr;  // atoms are this process's own
  for (const RemoteWindow& remote : ListRemoteWindows()) {
    if (WantsClass(className) && !SameName(remote.className, className)) continue;
    if (WantsTitle(title) && remote.title != title) continue;
    return ProxyFor(remote);
  }
  return nullptr;
}
