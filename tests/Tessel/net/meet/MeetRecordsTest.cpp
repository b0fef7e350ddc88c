#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Tessel/net/codec/RecordProbes.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace {

using MEET::MeetData;
using RecordProbes::Bytes;
using RecordProbes::Encode;
using RecordProbes::FilledSize;
using RecordProbes::Filler;
using RecordProbes::Signature;
using SmartData::IData;

typedef RecordProbes::RecordCase<MeetData> Case;

template <class E>
Case Of(int type, const wchar_t* name, std::string signature) {
  return RecordProbes::CaseOf<MeetData, E>(type, name, std::move(signature));
}

// Every kind on the family base, then the forms nested in other records.
const std::vector<Case>& Cases() {
  using namespace MEET;
  static const std::vector<Case> cases = {
      Of<MeetMemberT<MeetData>>(7201, L"MeetMember", "ihiSiSSS"),
      Of<MemberJoinT<MeetData>>(7202, L"MemberJoin", "N[ihiSiSSS]"),
      Of<MemberJoinAckT<MeetData>>(7203, L"MemberJoinAck", "iiiL[ihiSiSSS]"),
      Of<MemberLeaveT<MeetData>>(7204, L"MemberLeave", ""),
      Of<TryforMicT<MeetData>>(7205, L"TryforMic", "i"),
      Of<GiveupMicT<MeetData>>(7206, L"GiveupMic", "i"),
      Of<SetChairmanT<MeetData>>(7207, L"SetChairman", "i"),
      Of<SetMicCountT<MeetData>>(7208, L"SetMicCount", "i"),
      Of<SetMeetModeT<MeetData>>(7209, L"SetMeetMode", "i"),
      Of<MeetChangedT<MeetData>>(7210, L"MeetChanged", "iiiI"),
      Of<HeartBeatT<MeetData>>(7211, L"HeartBeat", ""),
      Of<ApplyChairmanT<MeetData>>(7212, L"ApplyChairman", ""),
      Of<ForceLeaveT<MeetData>>(7213, L"ForceLeave", "iS"),
      Of<BinaryDataT<MeetData>>(7214, L"BinaryData", "B"),
      Of<ScreenChangeT<MeetData>>(7215, L"ScreenChange", "iiiiB"),
      Of<ShareScreenT<MeetData>>(7216, L"ShareScreen", "iiL[iiiiB]"),
      Of<MeetMessageT<MeetData>>(7217, L"MeetMessage", "iiiSd"),
      Of<StreamStatusChangedT<MeetData>>(7218, L"StreamStatusChanged", "ii"),
      Of<PrtScreenT<MeetData>>(7219, L"PrtScreen", "iiSiiiiiii"),
      Of<PrtScreenStopT<MeetData>>(7220, L"PrtScreenStop", "i"),
      Of<StatusChangedT<MeetData>>(7221, L"StatusChanged", "ih"),
      Of<FeedBackT<MeetData>>(7222, L"FeedBack", "ii"),
      Of<MeetVoteItemT<MeetData>>(7223, L"MeetVoteItem", "ibS"),
      Of<MeetVoteT<MeetData>>(7224, L"MeetVote", "iiiSL[ibS]"),
      Of<MeetVoteRetT<MeetData>>(7225, L"MeetVoteRet", "iiL[ibS]"),
      Of<TimeStampT<MeetData>>(7226, L"TimeStamp", "iq"),
      Of<BinaryData2T<MeetData>>(7227, L"BinaryData2", "iB"),
      Of<LayoutT<MeetData>>(7228, L"Layout", "i"),
      Of<ShareModeT<MeetData>>(7229, L"ShareMode", "i"),
      Of<CameraChangedT<MeetData>>(7230, L"CameraChanged", "i"),
      Of<EchoT<MeetData>>(7231, L"Echo", "qi"),
      Of<BanTimeT<MeetData>>(7232, L"BanTime", "iiS"),
      Of<CastScreenT<MeetData>>(7233, L"CastScreen", "iiSii"),
      Of<StopCastScreenT<MeetData>>(7234, L"StopCastScreen", "ii"),
      Of<SwitchOnT<MeetData>>(7235, L"SwitchOn", "iiSb"),
      Of<MeetNotificationT<MeetData>>(7236, L"MeetNotification", "iSq"),
      Of<MeetMember2T<MeetData>>(7237, L"MeetMember2", "iSS"),
      Of<MeetQuestionT<MeetData>>(7238, L"MeetQuestion", "SSidL[iSS]"),
      Of<MeetQuestionsT<MeetData>>(7239, L"MeetQuestions", "L[SSidL[iSS]]"),
      Of<AppendTagT<MeetData>>(7240, L"AppendTag", "SN[iSS]d"),
      Of<RemoveTagT<MeetData>>(7241, L"RemoveTag", "Sq"),
      Of<MeetContentT<MeetData>>(7242, L"MeetContent", "bbSBBBB"),
      Of<MediaServerObjectT<MeetData>>(7243, L"MediaServerObject", "iShS"),
      Of<MediaServerListT<MeetData>>(7244, L"MediaServerList", "L[iShS]"),
      Of<ServerInfT<MeetData>>(7301, L"ServerInf", "ihSi"),
      Of<ServerInT<MeetData>>(7302, L"ServerIn", "iS"),
      Of<ServerAckT<MeetData>>(7303, L"ServerAck", "L[ihSi]"),
      Of<ServerOutT<MeetData>>(7304, L"ServerOut", "i"),
      Of<ServerHearbeatT<MeetData>>(7305, L"ServerHearbeat", ""),
      Of<ServerObjectT<MeetData>>(7401, L"ServerObject", "iSShShS"),
      Of<ComServerObjectT<MeetData>>(7402, L"ComServerObject", "ihS"),
      Of<ServerJoinT<MeetData>>(7403, L"ServerJoin", "N[iSShShS]"),
      Of<ServerListT<MeetData>>(7404, L"ServerList", "L[ihS]"),
      Of<ServerLeaveT<MeetData>>(7405, L"ServerLeave", "i"),
      Of<ServerReportT<MeetData>>(7406, L"ServerReport", "ii"),
      Of<PKStartupT<MeetData>>(7501, L"PKStartup", "iq"),
      Of<PKShutdownT<MeetData>>(7502, L"PKShutdown", "iqS"),
      Of<PKObjectT<MeetData>>(7503, L"PKObject", "iiqS"),
      Of<PKMessageT<MeetData>>(7504, L"PKMessage", "iL[iiqS]"),

      Of<MeetMemberT<IData>>(7201, L"MeetMember", "ihiSiSSS"),
      Of<ApplyChairmanT<IData>>(7212, L"ApplyChairman", ""),
      Of<ScreenChangeT<IData>>(7215, L"ScreenChange", "iiiiB"),
      Of<MeetVoteItemT<IData>>(7223, L"MeetVoteItem", "ibS"),
      Of<MeetMember2T<IData>>(7237, L"MeetMember2", "iSS"),
      Of<MeetQuestionT<IData>>(7238, L"MeetQuestion", "SSidL[iSS]"),
      Of<MediaServerObjectT<IData>>(7243, L"MediaServerObject", "iShS"),
      Of<ServerInfT<IData>>(7301, L"ServerInf", "ihSi"),
      Of<ServerObjectT<IData>>(7401, L"ServerObject", "iSShShS"),
      Of<ComServerObjectT<IData>>(7402, L"ComServerObject", "ihS"),
      Of<PKObjectT<IData>>(7503, L"PKObject", "iiqS"),
  };
  return cases;
}

// A whole frame: the header filled as a sender fills it, then the body.
Bytes Frame(MeetData& record, int sender, int extra, int meeting) {
  FillMeetHeader(sender, extra, meeting, &record);
  Bytes wire(record.GetSize() + MeetData::kHeaderSize);
  EXPECT_TRUE(MEET::SaveData(record, wire.data(), wire.size()));
  return wire;
}

Bytes HeaderOf(const MeetData& record) {
  return Bytes(record.header, record.header + MeetData::kHeaderSize);
}

std::unique_ptr<MeetData> Made(int type) {
  return std::unique_ptr<MeetData>(MeetMessageFactory(type));
}

TEST(MeetRecords, EveryKindHasItsIdentifierNameAndFields) {
  std::set<int> messages;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(false);
    EXPECT_EQ(e->GetType(), c.type);
    EXPECT_STREQ(e->GetName(), c.name);
    EXPECT_EQ(c.actualSignature(), c.signature);
    if (!c.MakeMessage(false)) continue;
    EXPECT_TRUE(messages.insert(c.type).second);
  }
  EXPECT_EQ(messages.size(), 59u);
}

TEST(MeetRecords, EveryKindRoundTripsWithItsExactSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto filled = c.make(true);
    EXPECT_EQ(filled->GetSize(), static_cast<int>(FilledSize(c.signature)));
    const Bytes body = Encode(*filled);

    auto back = c.make(false);
    SmartData::BinaryReader reader(body.data(), body.size());
    back->Read(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(Encode(*back), body);
  }
}

TEST(MeetRecords, EveryMessageTravelsAsHeaderAndBodyThroughTheCodec) {
  for (const Case& c : Cases()) {
    auto filled = c.MakeMessage(true);
    if (!filled) continue;
    SCOPED_TRACE(c.type);
    const Bytes wire = Frame(*filled, 3, 7, 9);
    ASSERT_EQ(wire.size(), FilledSize(c.signature) + 20);
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 20), HeaderOf(*filled));
    EXPECT_EQ(Bytes(wire.begin() + 20, wire.end()), Encode(*filled));
    EXPECT_FALSE(MEET::SaveData(*filled, Bytes(wire.size()).data(), wire.size() - 1));

    auto back = Made(c.type);
    ASSERT_TRUE(back);
    EXPECT_EQ(typeid(*back), typeid(*filled));
    ASSERT_TRUE(MEET::LoadData(*back, wire.data(), wire.size()));
    EXPECT_EQ(HeaderOf(*back), HeaderOf(*filled));
    EXPECT_EQ(Encode(*back), Encode(*filled));
  }
}

TEST(MeetRecords, TruncatedInputOfEveryKindFailsToDecode) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto filled = c.make(true);
    const Bytes body = Encode(*filled);
    for (size_t cut = 0; cut < body.size(); ++cut) {
      SCOPED_TRACE(cut);
      SmartData::BinaryReader reader(body.data(), cut);
      EXPECT_ANY_THROW(c.make(false)->Read(reader));
    }
    auto message = c.MakeMessage(true);
    if (!message) continue;
    const Bytes wire = Frame(*message, 3, 7, 9);
    for (size_t cut = 0; cut < wire.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_FALSE(MEET::LoadData(*Made(c.type), wire.data(), cut));
    }
  }
}

TEST(MeetRecords, ResetAndConstructionGiveTheSameEmptyState) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(true);
    e->Reset();
    EXPECT_EQ(Encode(*e), Encode(*c.make(false)));
    auto message = c.MakeMessage(true);
    if (!message) continue;
    Frame(*message, 3, 7, 9);
    message->Reset();
    EXPECT_EQ(HeaderOf(*message), Bytes(20, 0));
    EXPECT_EQ(HeaderOf(*c.MakeMessage(false)), Bytes(20, 0));
  }
}

TEST(MeetRecords, FactoryAnswersEveryNumberOfTheFourRangesAndNullOtherwise) {
  const std::pair<int, int> ranges[] = {{7201, 7244}, {7301, 7305}, {7401, 7406}, {7501, 7504}};
  int made = 0;
  for (const auto& range : ranges) {
    for (int type = range.first; type <= range.second; ++type, ++made) {
      SCOPED_TRACE(type);
      auto record = Made(type);
      ASSERT_TRUE(record);
      EXPECT_EQ(record->GetType(), type);
      EXPECT_EQ(HeaderOf(*record), Bytes(20, 0));
    }
  }
  EXPECT_EQ(made, 59);
  for (int type : {7245, 7306, 7407, 7505, 7200, 7300, 7400, 7500, 0, -1, 7001, 7455, 8703}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(MeetMessageFactory(type), nullptr);
  }
  EXPECT_STREQ(Made(7301)->GetName(), L"ServerInf");  // not the messenger record of that number
}

// The body sizes the family states for checking, apart from the signatures above.
TEST(MeetRecords, EmptyBodiesHaveTheStatedSizes) {
  const std::pair<int, int> sizes[] = {
      {7201, 30}, {7203, 16}, {7210, 16}, {7217, 24}, {7224, 20}, {7223, 9},  {7225, 12},
      {7233, 20}, {7219, 40}, {7401, 24}, {7226, 12}, {7231, 12}, {7501, 12}, {7222, 8},
      {7218, 8},  {7234, 8},  {7406, 8},  {7221, 6},  {7205, 4},  {7230, 4},  {7405, 4},
      {7211, 0},  {7212, 0},  {7204, 0},  {7305, 0},  {7242, 22}, {7238, 24}, {7202, 30},
  };
  for (const auto& [type, size] : sizes) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Made(type)->GetSize(), size);
  }
}

TEST(MeetRecords, HeartBeatFrameIsExactlyTheHeader) {
  MEET::HeartBeatT<MeetData> beat;
  const Bytes wire = Frame(beat, 3, 0, 9);
  const Bytes expected = {0x52, 0x58, 20, 0, 0, 0, 0x2B, 0x1C, 3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(wire, expected);
}

TEST(MeetRecords, TryforMicFrameHasHeaderFieldsInWireOrder) {
  MEET::TryforMicT<MeetData> request;
  request.user_id = 5;
  const Bytes expected = {0x52, 0x58, 24, 0, 0, 0, 0x25, 0x1C, 3, 0, 0, 0,
                          9,    0,    0,  0, 0, 0, 0,    0,    5, 0, 0, 0};
  EXPECT_EQ(Frame(request, 3, 0, 9), expected);

  MEET::ForceLeaveT<MeetData> leave;
  Frame(leave, 3, 7, 9);
  EXPECT_EQ(leave.header[16], 7);  // the member concerned, after the meeting
  EXPECT_EQ(leave.header[12], 9);
}

TEST(MeetRecords, AReceivedHeaderTellsSenderMeetingAndExtra) {
  MEET::ForceLeaveT<MeetData> sent;
  const Bytes wire = Frame(sent, 0x01020304, -1, 70000);
  MEET::ForceLeaveT<MeetData> received;
  ASSERT_TRUE(MEET::LoadData(received, wire.data(), wire.size()));
  EXPECT_EQ(MEET::HeaderSender(received), 0x01020304);
  EXPECT_EQ(MEET::HeaderMeeting(received), 70000);
  EXPECT_EQ(MEET::HeaderExtra(received), -1);
}

TEST(MeetRecords, FillMeetHeaderIgnoresANullRecord) {
  // In a child process, so that a null record written to fails the test instead of ending it.
  EXPECT_EXIT(
      {
        FillMeetHeader(1, 2, 3, nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MeetRecords, MemberJoinHasTheMemberRightAfterTheHeader) {
  MEET::MemberJoinT<MeetData> join;
  join.member.user_id = 0x0A0B0C0D;
  join.member.role = 3;
  join.member.mic_slot = -1;
  const Bytes wire = Frame(join, 1, 0, 2);
  ASSERT_EQ(wire.size(), 50u);
  const Bytes member(wire.begin() + 20, wire.end());
  const Bytes expected = {0x0D, 0x0C, 0x0B, 0x0A, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0,
                          0,    0,    0,    0,    0, 0, 0,    0,    0,    0,    0, 0, 0, 0, 0};
  EXPECT_EQ(member, expected);

  auto back = Made(7202);
  ASSERT_TRUE(MEET::LoadData(*back, wire.data(), wire.size()));
  const auto& decoded = static_cast<MEET::MemberJoinT<MeetData>&>(*back);
  EXPECT_EQ(decoded.member.user_id, 0x0A0B0C0D);
  EXPECT_EQ(decoded.member.mic_slot, -1);
}

TEST(MeetRecords, MeetChangedListsTheHoldersInSlotOrder) {
  MEET::MeetChangedT<MeetData> changed;
  changed.chairman = 1;
  changed.mic_count = 2;
  changed.meet_mode = 3;
  changed.mic_holders = {40, 30};
  const Bytes body = Encode(changed);
  const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 40, 0, 0, 0, 30, 0, 0, 0};
  EXPECT_EQ(body, expected);
  MEET::MeetChangedT<MeetData> back;
  SmartData::BinaryReader reader(body.data(), body.size());
  back.Read(reader);
  EXPECT_EQ(back.mic_holders, (std::vector<int32_t>{40, 30}));
}

TEST(MeetRecords, SwitchOnForTheTreeEndsInItsFlag) {
  MEET::SwitchOnT<MeetData> sw;
  sw.user_id = 1;
  sw.feature = L"TREE";
  sw.on = true;
  const Bytes wire = Frame(sw, 1, 5, 2);
  ASSERT_EQ(wire.size(), 20u + 4 + 4 + 4 + 8 + 1);
  const Bytes text(wire.begin() + 28, wire.end() - 1);
  EXPECT_EQ(text, (Bytes{4, 0, 0, 0, 'T', 0, 'R', 0, 'E', 0, 'E', 0}));
  EXPECT_EQ(wire.back(), 1);
}

TEST(MeetRecords, MeetMessageWithoutTextOrTimeEndsInEightZeroBytes) {
  MEET::MeetMessageT<MeetData> line;
  line.sender = 1;
  line.receiver = 2;
  const Bytes body = Encode(line);
  ASSERT_EQ(body.size(), 24u);
  EXPECT_EQ(Bytes(body.end() - 8, body.end()), Bytes(8, 0));
}

TEST(MeetRecords, AnEmptyMemberListDecodesEmptyEvenIntoAFilledRecord) {
  MEET::MemberJoinAckT<MeetData> empty;
  const Bytes wire = Frame(empty, 0, 0, 9);
  ASSERT_EQ(wire.size(), 36u);
  MEET::MemberJoinAckT<MeetData> back;
  back.members.resize(3);
  ASSERT_TRUE(MEET::LoadData(back, wire.data(), wire.size()));
  EXPECT_TRUE(back.members.empty());
}

TEST(MeetRecords, ExtraBytesAfterTheLastFieldAreIgnored) {
  MEET::LayoutT<MeetData> layout;
  layout.layout = 2;
  Bytes wire = Frame(layout, 1, 0, 2);
  wire.push_back(0x77);
  MEET::LayoutT<MeetData> back;
  ASSERT_TRUE(MEET::LoadData(back, wire.data(), wire.size()));
  EXPECT_EQ(back.layout, 2);
}

TEST(MeetRecords, ACountTheFrameCannotHoldFailsTheDecode) {
  // MeetQuestions announcing a million questions in a frame with room for none.
  Bytes wire(20, 0);
  const Bytes count = {0x40, 0x42, 0x0F, 0x00};
  wire.insert(wire.end(), count.begin(), count.end());
  wire.resize(wire.size() + 16, 0);
  MEET::MeetQuestionsT<MeetData> questions;
  EXPECT_FALSE(MEET::LoadData(questions, wire.data(), wire.size()));
}

}  // namespace
