// The tray window: a hidden top-level window that puts the client's icon into the notification
// area, its picture and tip following the own presence, and answers the icon's clicks: a double
// click brings the main window forward, a right click opens the status, log-off and exit menu.
// It registers with the core's frame registry while it exists, so it hears the events the core
// broadcasts to frames, and is found by frame kind 1008.
#pragma once

#include <string>

#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/AtlWindow.h"
#include "Tessel/core/FrameKinds.h"

class TrayIconWnd : public ATL::CWindowImpl<TrayIconWnd, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0x40100>> {
 public:
  DECLARE_WND_CLASS_EX(L"TRAY_ICON_WND", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  static constexpr int kFrameKind = FrameKind::kTrayIcon;
  static constexpr UINT kIconId = 1000;
  static constexpr UINT kMsgIcon = 1371;  // the icon's callback, the mouse message in lParam
  enum : UINT {
    kCmdStatusOnline = 32801,
    kCmdStatusBusy = 32802,
    kCmdStatusLeave = 32803,
    kCmdStatusOffline = 32804,
    kCmdStatusLast = 32805,  // sets a status too, on no menu item
    kCmdLogoff = 32790,
    kCmdExit = 32822,
  };

  // Creates the window at once; when that fails the object stands without one.
  TrayIconWnd();
  ~TrayIconWnd() override;
  TrayIconWnd(const TrayIconWnd&) = delete;
  TrayIconWnd& operator=(const TrayIconWnd&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void LoadStatusIcons();
  void AddTray();
  void Refresh();
  void UpdateTip();
  void ShowMenu(UINT mouseMessage);
  void TrackMenu();
  void OnCommand(UINT id);
  void ConfirmExit(const wchar_t* key, int code);
  LRESULT OnQueryFrame(WPARAM wParam, LPARAM lParam);

  HICON statusIcons_[4] = {};
  int currentStatus_ = 3;
  NOTIFYICONDATAW iconData_{};
};
