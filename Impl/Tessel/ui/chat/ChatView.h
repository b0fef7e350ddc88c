// The one-to-one chat window (frame kind 1002): found again by the friend it talks to.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CChatView : public htmlayout::CHTMLView<CChatView> {
 public:
  static constexpr int kFrameKind = FrameKind::kChat;

  BOOL Init(int friendId, int, const wchar_t*) {
    friendId_ = friendId;
    return TRUE;
  }
  int GetFrameKey1() const override { return friendId_; }

 private:
  int friendId_ = 0;
};

typedef htmlayout::CHTMLFrameT<CChatView, CChatFramePolicy> CChatFrame;
