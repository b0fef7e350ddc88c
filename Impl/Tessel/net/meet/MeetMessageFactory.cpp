#include "Tessel/net/meet/MeetMessages.h"

namespace {

using MEET::MeetData;

MeetData* MakeMemberRecord(int type) {
  using namespace MEET;
  return SmartData::MakeRecord<
      MeetData, MeetMemberT<MeetData>, MemberJoinT<MeetData>, MemberJoinAckT<MeetData>,
      MemberLeaveT<MeetData>, TryforMicT<MeetData>, GiveupMicT<MeetData>, SetChairmanT<MeetData>,
      SetMicCountT<MeetData>, SetMeetModeT<MeetData>, MeetChangedT<MeetData>, HeartBeatT<MeetData>,
      ApplyChairmanT<MeetData>, ForceLeaveT<MeetData>>(type);
}

MeetData* MakeShareRecord(int type) {
  using namespace MEET;
  return SmartData::MakeRecord<
      MeetData, BinaryDataT<MeetData>, ScreenChangeT<MeetData>, ShareScreenT<MeetData>,
      StreamStatusChangedT<MeetData>, PrtScreenT<MeetData>, PrtScreenStopT<MeetData>,
      StatusChangedT<MeetData>, BinaryData2T<MeetData>, LayoutT<MeetData>, ShareModeT<MeetData>,
      CameraChangedT<MeetData>, CastScreenT<MeetData>, StopCastScreenT<MeetData>>(type);
}

MeetData* MakeClassRecord(int type) {
  using namespace MEET;
  return SmartData::MakeRecord<MeetData, MeetMessageT<MeetData>, FeedBackT<MeetData>,
                               MeetVoteItemT<MeetData>, MeetVoteT<MeetData>, MeetVoteRetT<MeetData>,
                               TimeStampT<MeetData>, BanTimeT<MeetData>, SwitchOnT<MeetData>,
                               MeetNotificationT<MeetData>, MeetMember2T<MeetData>,
                               MeetQuestionT<MeetData>, MeetQuestionsT<MeetData>,
                               AppendTagT<MeetData>, RemoveTagT<MeetData>, MeetContentT<MeetData>>(
      type);
}

MeetData* MakeServerRecord(int type) {
  using namespace MEET;
  return SmartData::MakeRecord<
      MeetData, EchoT<MeetData>, MediaServerObjectT<MeetData>, MediaServerListT<MeetData>,
      ServerInfT<MeetData>, ServerInT<MeetData>, ServerAckT<MeetData>, ServerOutT<MeetData>,
      ServerHearbeatT<MeetData>, ServerObjectT<MeetData>, ComServerObjectT<MeetData>,
      ServerJoinT<MeetData>, ServerListT<MeetData>, ServerLeaveT<MeetData>, ServerReportT<MeetData>,
      PKStartupT<MeetData>, PKShutdownT<MeetData>, PKObjectT<MeetData>, PKMessageT<MeetData>>(type);
}

}  // namespace

MeetData* MeetMessageFactory(int type) {
  if (MeetData* made = MakeMemberRecord(type)) return made;
  if (MeetData* made = MakeShareRecord(type)) return made;
  if (MeetData* made = MakeClassRecord(type)) return made;
  return MakeServerRecord(type);
}
