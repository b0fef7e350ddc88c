// The meeting window's side windows: the invitation window and the vote window open from its
// commands, the chairman's vote opens the member's answer window, and an answer reaches only the
// vote window already open. A record reaches its window synchronously and the window flashes.
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/framework/HTMLSkin.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace {

void DeliverAndFlash(HWND frame, SmartData::IData& record) {
  if (!frame) return;
  Tessel::Instance()->PerformData(frame, &record, nullptr);
  ::SendMessageW(frame, htmlayout::WM_FRAME_FLASH, 0, 0);
}

}  // namespace

LRESULT CMeetView::OnCmd_Invite(const HtmlCommandRecord&, int) {
  const int meetingId = static_cast<int>(GetConnectInfo().meetId);
  if (HWND open = Tessel::Instance()->QueryFrame(FrameKind::kInviteSend, meetingId, 0, nullptr)) {
    ::SendMessageW(open, htmlayout::WM_FRAME_TOFRONT, 0, 0);
    return 0;
  }
  CMeetView_InviteSend::ShowFrame(Frame(), meetingId, this, nullptr, SW_SHOW);
  return 0;
}

LRESULT CMeetView::OnCmd_LaunchVote(const HtmlCommandRecord&, int) {
  CMeetView_Vote::ShowFrame(nullptr, static_cast<int>(GetConnectInfo().meetId), this, nullptr, SW_SHOW);
  return 0;
}

// Its table row takes the vote only from the chairman.
LRESULT CMeetView::OnMeetData_Vote(VoteRecord& vote, int&) {
  DeliverAndFlash(CMeetView_VoteRecv::ShowFrame(nullptr, vote.vote, this, nullptr, SW_SHOW), vote);
  return 0;
}

// An answer for a vote whose window has gone is late, and opens nothing.
LRESULT CMeetView::OnMeetData_VoteRet(VoteAnswer& answer, int&) {
  const int meetingId = static_cast<int>(GetConnectInfo().meetId);
  DeliverAndFlash(Tessel::Instance()->QueryFrame(FrameKind::kVote, answer.vote, meetingId, nullptr), answer);
  return 0;
}
