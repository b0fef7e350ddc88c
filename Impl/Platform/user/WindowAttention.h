// Asking for the user's attention and reading how a window is shown: the placement's show state,
// flashing (the desktop's urgency hint on the native window), bringing a window to the user
// (presented by the desktop), joined input queues and redrawing.
#pragma once

#include "Platform/gdi/Regions.h"
#include "Platform/user/UserTypes.h"

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

#define FLASHW_STOP 0u
#define FLASHW_CAPTION 0x00000001u
#define FLASHW_TRAY 0x00000002u
#define FLASHW_ALL (FLASHW_CAPTION | FLASHW_TRAY)
#define FLASHW_TIMER 0x00000004u
#define FLASHW_TIMERNOFG 0x0000000Cu

struct FLASHWINFO {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;
};

#define RDW_INVALIDATE 0x0001u
#define RDW_ERASE 0x0004u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_FRAME 0x0400u

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Moves the window to the normal position (in its parent's client coordinates, the screen's for a
// top-level window) and shows it by the show command.
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
// Any flag but FLASHW_STOP asks for attention until the window is next brought to the front; the
// result is whether it was asking already.
BOOL FlashWindowEx(const FLASHWINFO* info);
// Every thread keeps its own focus and active window here, so joining two queues changes nothing
// the code can see; always TRUE for two threads.
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL join);
// Makes the window the foreground window and lets the desktop present it.
void SwitchToThisWindow(HWND window, BOOL altTab);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
