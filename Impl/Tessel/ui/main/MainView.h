// The main window (frame kind 1001): the logged-in user's window with the contact lists.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CMainView : public htmlayout::CHTMLView<CMainView> {
 public:
  static constexpr int kFrameKind = FrameKind::kMain;
};

// Near the top right corner of the work area, on the task bar.
class CMainFramePolicy {
 public:
  static constexpr int kDefaultWidth = 262;
  static constexpr int kDefaultHeight = 582;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_APPWINDOW | WS_EX_WINDOWEDGE; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CMainView, CMainFramePolicy> CMainFrame;
