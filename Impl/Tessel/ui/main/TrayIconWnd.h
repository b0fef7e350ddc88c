// The tray window: a hidden top-level window, registered with the core's frame registry while it
// exists so that it hears the events the core broadcasts to frames, and found by frame kind 1008.
// It is the window the notification-area icon reports to; this system has no notification area
// to put an icon into, so the window stands without one.
#pragma once

#include "Platform/user/AtlWindow.h"
#include "Tessel/core/FrameKinds.h"

class TrayIconWnd : public ATL::CWindowImpl<TrayIconWnd, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0x40100>> {
 public:
  DECLARE_WND_CLASS_EX(L"TRAY_ICON_WND", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  static constexpr int kFrameKind = FrameKind::kTrayIcon;

  // Creates the window at once; when that fails the object stands without one.
  TrayIconWnd();
  ~TrayIconWnd() override;
  TrayIconWnd(const TrayIconWnd&) = delete;
  TrayIconWnd& operator=(const TrayIconWnd&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
};
