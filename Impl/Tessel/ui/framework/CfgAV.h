// The audio and video settings frame (frame kind 3001), found again by its keys whatever panel is
// asked for. Its page of devices and levels comes with the meeting's media settings; until then
// the frame holds the settings page's frame alone.
#pragma once

#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"

class CCfgAV : public CCfgPage {
 public:
  static constexpr int kFrameKind = 3001;
};

typedef htmlayout::CHTMLFrameT<CCfgAV, CConfigFramePolicy> CCfgAVFrame;
