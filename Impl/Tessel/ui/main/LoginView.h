// The login window (frame kind 3008): the window the client shows while nobody is logged in.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CLoginView : public htmlayout::CHTMLView<CLoginView> {
 public:
  static constexpr int kFrameKind = FrameKind::kLogin;
};

// Near the top right corner of the work area, always on top, at its one size.
class CLoginFramePolicy {
 public:
  static constexpr int kDefaultWidth = 275;
  static constexpr int kDefaultHeight = 522;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_TOPMOST; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CLoginView, CLoginFramePolicy> CLoginFrame;
