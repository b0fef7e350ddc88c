// The audio and video settings frame (frame kind 3001), found again by its keys whatever panel is
// asked for. Its page of devices and levels comes with the meeting's media settings; until then
// the frame holds the settings page's frame alone.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"

class CCfgAV : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kCfgAV;

  // The devices belong to a running call or meeting: then the notice ERROR_SERVICEEXIST for three
  // seconds and nothing opens; otherwise the own settings frame, by its frame type. Null when
  // nothing opened.
  static HWND OpenForUser();
};

typedef htmlayout::CHTMLFrameT<CCfgAV, CConfigFramePolicy> CCfgAVFrame;
