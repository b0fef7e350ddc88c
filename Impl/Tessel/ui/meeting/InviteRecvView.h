// The meeting-invitation window (frame kind 2005): one per meeting it invites to, on top of the
// other windows until the user answers it.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CMeetView_InviteRecv : public htmlayout::CHTMLView<CMeetView_InviteRecv> {
 public:
  static constexpr int kFrameKind = FrameKind::kInviteRecv;

  BOOL Init(int meetingId, int, const wchar_t*) {
    meetingId_ = meetingId;
    return TRUE;
  }
  int GetFrameKey1() const override { return meetingId_; }

 private:
  int meetingId_ = 0;
};

typedef htmlayout::CHTMLFrameT<CMeetView_InviteRecv, CInviteRecvFramePolicy> CInviteRecvFrame;
