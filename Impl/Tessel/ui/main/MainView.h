// The main window (frame kind 1001): the logged-in user's window with the contact lists.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CMainView : public htmlayout::CHTMLView<CMainView> {
 public:
  static constexpr int kFrameKind = FrameKind::kMain;
};

typedef htmlayout::CHTMLFrameT<CMainView, CMainFramePolicy> CMainFrame;
