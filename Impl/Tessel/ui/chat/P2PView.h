// The peer-to-peer call window (frame kind 2003) of one peer, found again by that peer. A
// satellite of the chat window it was opened from. Its call page comes with the call itself.
#pragma once

#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CChat_P2PView : public htmlayout::CHTMLView<CChat_P2PView> {
 public:
  static constexpr int kFrameKind = 2003;

  BOOL Init(int peerId, int, const wchar_t*) {
    peerId_ = peerId;
    return peerId > 0;
  }
  int GetFrameKey1() const override { return peerId_; }

 private:
  int peerId_ = 0;
};

typedef htmlayout::CHTMLFrameT<CChat_P2PView, CP2PFramePolicy> CP2PFrame;
