#include "Tessel/ui/meeting/MeetView.h"

#include "Tessel/managers/MeetMgr.h"

bool CMeetView::LoadMeetInfo(int meetingId) {
  MeetConnectInfo connect;
  connect.meetId = static_cast<uint32_t>(meetingId);
  if (!MeetMgr::Instance()->GetMeetInfo(connect)) return false;
  SetConnectInfo(connect);
  return true;
}
