// The notification area: a window's icons (by window and id) with a picture and a tip, whose
// clicks come back to the window as its callback message (wParam the id, lParam the mouse message:
// WM_LBUTTONDBLCLK for an activation, WM_RBUTTONUP for a menu request).
//
// Headless, the area is a record that tests read (NotifyIconOf); it stands in for a desktop with a
// task bar unless a test takes that away. With a display, an icon shows as a status notifier item
// where a watcher answers on the session bus, else as an icon docked in the X notification area
// that owns the tray selection, else not at all, and its NIM_ADD fails as on a system without a
// task bar. A status notifier host shows the menu itself: on every change of the icon the area asks
// the window for the menu its menu request would show (Menus.h, CaptureMenu) and hands that on.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"
#include "Platform/user/UserTypes.h"

#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u

#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u

// The record's size with its item GUID and without the balloon icon.
#define NOTIFYICONDATAW_V3_SIZE 952u

struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  GUID guidItem;
};

// NIM_ADD fails for an icon that exists, an owner that is no window and where no area shows it;
// NIM_MODIFY and NIM_DELETE for an icon that does not exist. The tip is read up to its first zero,
// 127 characters at most.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);

namespace Platform {

// Where an icon shows.
enum class NotifyArea { kNone, kHeadless, kStatusNotifier, kXEmbed };

struct NotifyIconState {
  bool present = false;
  HICON icon = nullptr;
  std::wstring tip;
  UINT callbackMessage = 0;
  NotifyArea area = NotifyArea::kNone;
};

NotifyIconState NotifyIconOf(HWND window, UINT id);
// Headless only: whether a task bar stands in (true at start); without one NIM_ADD fails.
void SetHeadlessNotifyArea(bool present);

}  // namespace Platform
