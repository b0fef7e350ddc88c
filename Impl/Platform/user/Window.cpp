#include "Platform/user/Window.h"

#include <algorithm>
#include <cwchar>

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Animation.h"
#include "Platform/user/Display.h"
#include "Platform/user/Endpoints.h"
#include "Platform/user/ForeignWindows.h"
#include "Platform/user/IconData.h"
#include "Platform/user/Messages.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowIcon.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

#define ERROR_TLW_WITH_WSCHILD 1406u

namespace {

int OrZero(int value) { return value == CW_USEDEFAULT ? 0 : value; }

// The new window's record, entered in the table; null with the last error set.
HWND EnterWindow(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, RECT rect, HWND parent, HMENU menu,
                 HINSTANCE instance) {
  auto w = std::make_shared<Window>();
  std::lock_guard<std::mutex> guard(TableLock());
  w->windowClass = FindClassLocked(className);
  if (!w->windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = parent ? FindLocked(parent) : nullptr;
  if (parent && (!parentWindow || parentWindow->remote)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<UINT_PTR>(menu);
  } else {
    w->owner = parent;
  }
  w->proc = w->windowClass->info.lpfnWndProc;
  w->title = title ? title : L"";
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->rect = rect;
  w->minimized = (style & WS_MINIMIZE) != 0;
  w->maximized = (style & WS_MAXIMIZE) != 0;
  w->enabled = (style & WS_DISABLED) == 0;
  w->extra.assign(static_cast<size_t>(std::max(0, w->windowClass->info.cbWndExtra)), 0);
  w->threadId = GetCurrentThreadId();
  w->queue = CurrentQueue();
  return AddWindowLocked(w).handle;
}

std::vector<HWND> Related(HWND window, bool children) {
  std::vector<HWND> found;
  std::lock_guard<std::mutex> guard(TableLock());
  for (auto& entry : WindowsLocked()) {
    const Window& w = *entry.second;
    if ((children ? w.parent : w.owner) == window) found.push_back(w.handle);
  }
  return found;
}

// WM_DESTROY reaches a window before its children, so they still exist while it handles it.
void SendDestroy(HWND window) {
  CallWindowLocally(window, WM_DESTROY, 0, 0);
  for (HWND child : Related(window, true)) {
    {
      std::lock_guard<std::mutex> guard(TableLock());
      Window* w = FindLocked(child);
      if (!w || w->destroying) continue;
      w->destroying = true;
    }
    SendDestroy(child);
  }
}

// WM_NCDESTROY reaches the children first; a window leaves the table with it.
void SendNcDestroy(HWND window) {
  for (HWND child : Related(window, true)) SendNcDestroy(child);
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return;
    queue = w->queue;
  }
  // The capture goes with its window, and so does the pointer's grab on a display.
  if (queue->capture == window) Platform::user::UngrabDisplayPointer();
  ForgetWindow(*queue, window);
  CallWindowLocally(window, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::mutex> guard(TableLock());
  RemoveWindowLocked(window);
}

// After WM_CREATE, as on Windows: the window learns its size and position, shows when asked to,
// and a top-level window becomes reachable from other processes.
void FinishCreation(HWND window, DWORD style, const RECT& rect) {
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  CallWindowLocally(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  CallWindowLocally(window, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  if (style & WS_CHILD) return;
  const std::string endpoint = OpenEndpoint(window);
  std::lock_guard<std::mutex> guard(TableLock());
  if (Window* w = FindLocked(window)) w->endpoint = endpoint;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const RECT rect{OrZero(x), OrZero(y), OrZero(x) + OrZero(width), OrZero(y) + OrZero(height)};
  HWND window = EnterWindow(exStyle, className, title, style, rect, parent, menu, instance);
  if (!window) return nullptr;
  CREATESTRUCTW cs{param, instance, menu, parent, rect.bottom - rect.top, rect.right - rect.left, rect.top,
                   rect.left, static_cast<LONG>(style), title, className, exStyle};
  if (!CallWindowLocally(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    std::lock_guard<std::mutex> guard(TableLock());
    RemoveWindowLocked(window);
    return nullptr;
  }
  if (CallWindowLocally(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (!IsWindow(window)) return nullptr;  // destroyed while it was being created
  FinishCreation(window, style, rect);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!IsOwnWindow(window)) return FALSE;
  // Other programs' windows held below it are theirs: they go back to the desktop, not with it.
  ReleaseForeignBelow(window);
  std::string endpoint;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->destroying) return TRUE;
    w->destroying = true;
    w->leftShown = w->visible && !w->parent;
    w->visible = false;
    endpoint.swap(w->endpoint);
  }
  if (!endpoint.empty()) CloseEndpoint(endpoint);
  for (HWND owned : Related(window, false)) {
    if (OwnerThread(owned) == GetCurrentThreadId()) DestroyWindow(owned);
  }
  SendDestroy(window);
  // After WM_DESTROY, which may have begun an animation that the native window plays out.
  DropDisplay(window);
  SendNcDestroy(window);
  EndAnimation(window);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  if (window == DesktopWindow()) return TRUE;
  std::string remote;
  bool foreign = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return FALSE;
    if (!w->remote) return TRUE;
    remote = w->endpoint;
    foreign = w->foreign != 0;
  }
  if (foreign) return LiveForeignWindow(window) ? TRUE : FALSE;
  if (RemoteAlive(remote)) return TRUE;
  std::lock_guard<std::mutex> guard(TableLock());
  RemoveWindowLocked(window);
  return FALSE;
}

namespace Platform {
namespace user {

void DropThreadWindows(DWORD threadId) {
  std::vector<std::string> endpoints;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    std::vector<HWND> gone;
    for (auto& entry : WindowsLocked()) {
      const Window& w = *entry.second;
      if (w.remote || w.threadId != threadId) continue;
      gone.push_back(w.handle);
      if (!w.endpoint.empty()) endpoints.push_back(w.endpoint);
    }
    for (HWND window : gone) RemoveWindowLocked(window);
  }
  for (const std::string& endpoint : endpoints) CloseEndpoint(endpoint);
}

}  // namespace user
}  // namespace Platform

namespace {

LRESULT CopyTitle(HWND window, WPARAM size, LPWSTR buffer) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || !buffer || size == 0) return 0;
  const size_t copied = std::min(w->title.size(), static_cast<size_t>(size - 1));
  wmemcpy(buffer, w->title.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

BOOL SetTitle(HWND window, LPCWSTR title) {
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return FALSE;
    w->title = title;
  }
  SyncDisplay(window);
  return TRUE;
}

LRESULT SystemCommand(HWND window, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      SendMessageW(window, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(window, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      break;
  }
  return 0;
}

// The big icon is the one the native window shows; the small one is not kept.
HICON SetIcon(HWND window, WPARAM kind, HICON icon) {
  if (kind != ICON_BIG) return nullptr;
  HICON previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->remote) return nullptr;
    previous = w->icon;
    w->icon = icon;
  }
  Platform::user::SyncDisplay(window);
  return previous;
}

HICON GetIcon(HWND window, WPARAM kind) {
  if (kind != ICON_BIG && kind != ICON_SMALL2) return nullptr;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && !w->remote ? w->icon : nullptr;
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETTEXT:
      return SetTitle(window, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
    case WM_GETTEXT:
      return CopyTitle(window, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return GetWindowTextLengthW(window);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCLBUTTONDOWN:
      if (!GetParent(window)) Platform::user::BeginDisplayDrag(window, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SETCURSOR:
      return Platform::user::DefaultSetCursor(window, wParam, lParam);
    case WM_SETICON:
      return reinterpret_cast<LRESULT>(SetIcon(window, wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(GetIcon(window, wParam));
    case WM_SYSCOMMAND:
      return SystemCommand(window, wParam);
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}
