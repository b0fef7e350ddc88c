// The login window (frame kind 3008): the window the client shows while nobody is logged in.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CLoginView : public htmlayout::CHTMLView<CLoginView> {
 public:
  static constexpr int kFrameKind = FrameKind::kLogin;
};

typedef htmlayout::CHTMLFrameT<CLoginView, CLoginFramePolicy> CLoginFrame;
