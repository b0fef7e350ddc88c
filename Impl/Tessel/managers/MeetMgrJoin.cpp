#include "Common/LogHelper.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/ui/meeting/MeetView.h"

// The splash window and the meeting's information come with the meeting window; the notice about
// the open meeting with the notification pop-ups.
void MeetMgr::JoinMeeting(int meetingId) {
  if (Tessel::Instance()->QueryFrame(CMeetView::kFrameKind, 0, 0, nullptr)) {
    CLogHelper::Log(8, L"MeetMgr::JoinMeeting()", L"a meeting window is open: %d not joined", meetingId);
    return;
  }
  CMeetFrame::OpenFrame(nullptr, meetingId, 0, nullptr, SW_SHOW);
}
