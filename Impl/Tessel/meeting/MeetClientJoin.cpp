// The own member record the meeting server is given on every (re)connect, and the leave.
#include "Common/LogHelper.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace MEET {

void CMeetClient::Message_Joinconf() {
  const int self = SelfUserId();
  const SelfProfile profile = OwnProfile();
  MemberJoinT<MeetData> join;
  join.member.user_id = self;
  join.member.role = static_cast<int16_t>(connectInfo_.role);
  join.member.mic_slot = -1;
  join.member.name = profile.displayName;
  join.member.roles = profile.roles;
  join.member.account = profile.account;
  join.member.profile_text = profile.profileText;
  const std::string server = profile.msgrServer.ToString();
  join.member.address.assign(server.begin(), server.end());
  FillMeetHeader(self, 0, static_cast<int>(connectInfo_.meetId), &join);
  SendData(&join);
  CLogHelper::Log(8, L"CMeetClient::Message_Joinconf", L"User[%d]Do Join in meet[%d]", self, connectInfo_.meetId);
}

void CMeetClient::SendMemberLeave() {
  MemberLeaveT<MeetData> leave;
  FillMeetHeader(SelfUserId(), 0, static_cast<int>(connectInfo_.meetId), &leave);
  SendData(&leave);
}

}  // namespace MEET
