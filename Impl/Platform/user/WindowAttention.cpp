#include "Platform/user/WindowAttention.h"

#include "Platform/kernel/LastError.h"
#include "Platform/user/Display.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  if (!placement) return FALSE;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || w->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  placement->flags = 0;
  placement->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(window)) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  if (!MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE)) return FALSE;
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL FlashWindowEx(const FLASHWINFO* info) {
  if (!info) return FALSE;
  bool was = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(info->hwnd);
    if (!w || w->remote) return FALSE;
    was = w->urgent;
    w->urgent = info->dwFlags != FLASHW_STOP;
  }
  SyncDisplay(info->hwnd);
  return was ? TRUE : FALSE;
}

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL) { return attach && attachTo ? TRUE : FALSE; }

void SwitchToThisWindow(HWND window, BOOL) {
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->remote) return;
    w->urgent = false;
  }
  SetForegroundWindow(window);
  SyncDisplay(window);
  PresentDisplay(window);
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  if (!InvalidateRect(window, rect, (flags & RDW_ERASE) != 0)) return FALSE;
  if (flags & RDW_ALLCHILDREN) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      RedrawWindow(child, nullptr, nullptr, flags);
  }
  return TRUE;
}
