#include "Common/LanguageTable.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/meeting/MeetView.h"

// The splash window and the meeting's information come with the meeting window.
void MeetMgr::JoinMeeting(int meetingId) {
  if (Tessel::Instance()->QueryFrame(CMeetView::kFrameKind, 0, 0, nullptr)) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"ERROR_MEETOBTAIN"), 3);
    return;
  }
  CMeetFrame::OpenFrame(nullptr, meetingId, 0, nullptr, SW_SHOW);
}
