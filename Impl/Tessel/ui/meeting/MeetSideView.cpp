#include "Tessel/ui/meeting/MeetSideView.h"

#include "Tessel/core/FrameKinds.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/framework/HTMLSkin.h"

MEET::CMeetClient* MeetClientOf(int meetingId) {
  if (meetingId <= 0) return nullptr;
  htmlayout::CHTMLSkinBase* frame =
      htmlayout::CHTMLSkinBase::FromWindow(MEET::QueryFrame(FrameKind::kMeeting, meetingId));
  return frame ? dynamic_cast<MEET::CMeetClient*>(&frame->GetFrameView()) : nullptr;
}
