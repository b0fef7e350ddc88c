#include "servers/meeting/MeetingServer.h"

#include <gtest/gtest.h>

#include <memory>

#include "MeetLinkFixture.h"
#include "Common/com/ComManager.h"
#include "Tessel/meeting/McuClient.h"
#include "Tessel/meeting/McuClient2.h"
#include "Tessel/meeting/RTPClient.h"
#include "Tessel/meeting/RTPClient2.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "servers/relay/TuRelay.h"

namespace {

using MeetLinkTest::Bytes;
using MeetLinkTest::Calls;
using TestEnv::WaitFor;
constexpr int kMeeting = 501;

template <class Record>
std::string Encode(Record& record, int sender, int extra) {
  FillMeetHeader(sender, extra, kMeeting, &record);
  std::string bytes(static_cast<size_t>(record.GetSize()) + 20, '\0');
  MEET::SaveData(record, &bytes[0], bytes.size());
  return bytes;
}

template <class Record>
bool Decode(const std::string& frame, Record* record) {
  return MEET::LoadData(*record, frame.data(), frame.size()) &&
         static_cast<int>(MEET::McuHeader::TotalOf(frame.data())) == static_cast<int>(frame.size()) &&
         (static_cast<unsigned char>(frame[6]) | static_cast<unsigned char>(frame[7]) << 8) == Record::kType;
}

std::string MediaPacket(int type, int sender, const std::string& payload = "") {
  return MeetLinkTest::MediaPacket(type, sender, kMeeting, payload);
}

// One member: its control link, and what reached it.
struct Member {
  explicit Member(int id, int memberRole = 0)
      : userId(id), role(memberRole), mcu([this](const char* data, int length) { frames.Add(data, length); }) {}
  bool Join(const Netlib::SocketAddress& server) {
    if (!mcu.Connect(server)) return false;
    MEET::MemberJoinT<MEET::MeetData> join;
    join.member.user_id = userId;
    join.member.role = static_cast<int16_t>(role);
    join.member.name = L"member " + std::to_wstring(userId);
    join.member.mic_slot = -1;
    return Send(Encode(join, userId, 0));
  }
  bool Send(const std::string& frame) { return mcu.Send(Bytes(frame), static_cast<int>(frame.size())) != 0; }
  int userId;
  int role;
  Calls frames;
  MEET::McuClient mcu;
};

class MeetingServer : public SocketTest::SocketsFixture {
 protected:
  TestServers::MeetingServer server_;
};

TEST_F(MeetingServer, AJoinIsAckedWithEveryMemberAndAnnouncedToTheOthers) {
  Member first(11), second(12);
  ASSERT_TRUE(first.Join(server_.McuAddress()));
  ASSERT_TRUE(WaitFor([&] { return first.frames.Count() == 1; }));
  ASSERT_TRUE(second.Join(server_.McuAddress()));
  ASSERT_TRUE(WaitFor([&] { return second.frames.Count() == 1 && first.frames.Count() == 2; }));

  MEET::MemberJoinAckT<MEET::MeetData> ack;
  ASSERT_TRUE(Decode(second.frames.Seen()[0], &ack));
  EXPECT_EQ(ack.mic_count, 3);
  EXPECT_EQ(ack.chairman, 0);
  ASSERT_EQ(ack.members.size(), 2u);
  EXPECT_EQ(ack.members[0].user_id, 11);
  EXPECT_EQ(ack.members[1].user_id, 12);
  EXPECT_EQ(ack.members[1].name, L"member 12");
  MEET::MemberJoinT<MEET::MeetData> announced;
  ASSERT_TRUE(Decode(first.frames.Seen()[1], &announced));
  EXPECT_EQ(announced.member.user_id, 12);

  // A microphone request is answered to both.
  MEET::TryforMicT<MEET::MeetData> mic;
  mic.user_id = 12;
  ASSERT_TRUE(second.Send(Encode(mic, 12, 0)));
  ASSERT_TRUE(WaitFor([&] { return first.frames.Count() == 3 && second.frames.Count() == 2; }));
  MEET::MeetChangedT<MEET::MeetData> changed;
  ASSERT_TRUE(Decode(first.frames.Seen()[2], &changed));
  EXPECT_EQ(changed.mic_holders, std::vector<int32_t>{12});

  // A lost connection is announced.
  server_.Drop(12);
  ASSERT_TRUE(WaitFor([&] { return first.frames.Count() == 4 && second.frames.Count() == 3; }));
  EXPECT_EQ(second.frames.Seen().back(), "<end>");
  MEET::MemberLeaveT<MEET::MeetData> leave;
  ASSERT_TRUE(Decode(first.frames.Seen()[3], &leave));
  EXPECT_EQ(server_.Members(kMeeting), std::vector<int>{11});
}

TEST_F(MeetingServer, AFrameWithATargetReachesOnlyItsTarget) {
  Member a(21), b(22), c(23);
  for (Member* m : {&a, &b, &c}) {
    ASSERT_TRUE(m->Join(server_.McuAddress()));
    ASSERT_TRUE(WaitFor([&] { return server_.Members(kMeeting).size() == static_cast<size_t>(m->userId - 20); }));
  }
  ASSERT_TRUE(WaitFor([&] { return a.frames.Count() == 3 && b.frames.Count() == 2 && c.frames.Count() == 1; }));
  MEET::MeetMessageT<MEET::MeetData> message;
  message.sender = 21;
  message.receiver = 23;
  message.text = L"only for you";
  const std::string frame = Encode(message, 21, 23);
  ASSERT_TRUE(a.Send(frame));
  ASSERT_TRUE(WaitFor([&] { return c.frames.Count() == 2; }));
  EXPECT_EQ(c.frames.Seen()[1], frame);
  MEET::HeartBeatT<MEET::MeetData> heartbeat;  // after the message, so b has had its chance
  ASSERT_TRUE(a.Send(Encode(heartbeat, 21, 0)));
  ASSERT_TRUE(WaitFor([&] { return server_.Heartbeats() == 1; }));
  EXPECT_EQ(b.frames.Count(), 2u);
}

TEST_F(MeetingServer, RequestsBeyondTheSendersRightsAreDroppedAndTheRightfulOnesApplied) {
  Member master(41, 3), plain(42, 1), other(43, 1);
  for (Member* m : {&master, &plain, &other}) {
    ASSERT_TRUE(m->Join(server_.McuAddress()));
    ASSERT_TRUE(WaitFor([&] { return server_.Members(kMeeting).size() == static_cast<size_t>(m->userId - 40); }));
  }
  ASSERT_TRUE(WaitFor([&] { return other.frames.Count() == 1 && plain.frames.Count() == 2; }));
  // What reaches `other` next, after `count` requests were refused.
  const auto next = [&](size_t frames, int refused) {
    return WaitFor([&] { return other.frames.Count() == frames && server_.Refused() == refused; });
  };
  MEET::BanTimeT<MEET::MeetData> ban;
  ban.user_id = 43;
  ban.seconds = 3600;
  ASSERT_TRUE(plain.Send(Encode(ban, 42, 43)));
  MEET::ForceLeaveT<MEET::MeetData> out;
  out.user_id = 43;
  ASSERT_TRUE(plain.Send(Encode(out, 42, 43)));
  MEET::TryforMicT<MEET::MeetData> mic;
  mic.user_id = 43;
  ASSERT_TRUE(plain.Send(Encode(mic, 42, 0)));
  MEET::SetChairmanT<MEET::MeetData> chair;
  chair.user_id = 43;
  ASSERT_TRUE(plain.Send(Encode(chair, 42, 0)));
  ASSERT_TRUE(next(1, 4)) << "a plain member bans, sends out and seats nobody else";

  chair.user_id = 42;
  ASSERT_TRUE(plain.Send(Encode(chair, 42, 0)));
  ASSERT_TRUE(next(2, 4)) << "a chair nobody holds is anybody's";
  chair.user_id = 43;
  ASSERT_TRUE(other.Send(Encode(chair, 43, 0)));
  ASSERT_TRUE(plain.Send(Encode(mic, 42, 0)));  // the chairman seats another
  ASSERT_TRUE(next(3, 5));
  MEET::MeetChangedT<MEET::MeetData> changed;
  ASSERT_TRUE(Decode(other.frames.Seen()[2], &changed));
  EXPECT_EQ(changed.chairman, 42);
  EXPECT_EQ(changed.mic_holders, std::vector<int32_t>{43});
  ASSERT_TRUE(master.Send(Encode(ban, 41, 43)));
  ASSERT_TRUE(next(4, 5));
  EXPECT_TRUE(Decode(other.frames.Seen()[3], &ban));
}

TEST_F(MeetingServer, FramesSplitByteByByteArriveWholeAndFaultsEndTheLink) {
  Member member(31);
  server_.SplitByteByByte(true);
  ASSERT_TRUE(member.Join(server_.McuAddress()));
  ASSERT_TRUE(WaitFor([&] { return member.frames.Count() == 1; }));
  MEET::MemberJoinAckT<MEET::MeetData> ack;
  EXPECT_TRUE(Decode(member.frames.Seen()[0], &ack));
  server_.SplitByteByByte(false);

  using Fault = TestServers::MeetingServer::Fault;
  for (Fault fault : {Fault::kWrongMagic, Fault::kTooLong}) {
    Member victim(32);
    ASSERT_TRUE(victim.Join(server_.McuAddress()));
    ASSERT_TRUE(WaitFor([&] { return victim.frames.Count() == 1; }));
    server_.SendFault(32, fault);
    ASSERT_TRUE(WaitFor([&] { return victim.frames.Count() == 2; }));
    EXPECT_EQ(victim.frames.Seen()[1], "<end>");
  }
  // The two victims' joins and leaves reached the member.
  ASSERT_TRUE(WaitFor([&] { return member.frames.Count() == 5; }));
  // Well framed, so the link carries them on: the client's reader judges them.
  for (Fault fault : {Fault::kTruncated, Fault::kUnknownType}) {
    const size_t before = member.frames.Count();
    server_.SendFault(31, fault);
    ASSERT_TRUE(WaitFor([&] { return member.frames.Count() == before + 1; }));
    EXPECT_NE(member.frames.Seen().back(), "<end>");
  }
  MEET::MeetMessageT<MEET::MeetData> truncated;
  EXPECT_FALSE(Decode(member.frames.Seen()[5], &truncated));
}

class MeetingServerMedia : public MeetingServer {
 protected:
  // Two members' audio links, the second one's connected with `secondTcp`.
  void Relay(const Netlib::SocketAddress& secondTcp) {
    Calls heard;
    MEET::RTPClient speaker([](const char*, int) {});
    MEET::RTPClient listener([&](const char* data, int length) { heard.Add(data, length); });
    ASSERT_TRUE(speaker.Connect(server_.AudioAddress(), Netlib::SocketAddress()));
    ASSERT_TRUE(listener.Connect(server_.AudioAddress(), secondTcp));
    const std::string hello = MediaPacket(4, 41), listening = MediaPacket(4, 42);
    ASSERT_TRUE(speaker.Send(Bytes(hello), static_cast<int>(hello.size())));
    ASSERT_TRUE(listener.Send(Bytes(listening), static_cast<int>(listening.size())));
    const std::string audio = MediaPacket(1, 41, "an audio frame");
    // Datagrams may be lost on a loaded machine: sent until one arrives.
    ASSERT_TRUE(WaitFor([&] {
      speaker.Send(Bytes(audio), static_cast<int>(audio.size()));
      Sleep(10);
      return heard.Count() > 0;
    }));
    EXPECT_EQ(heard.Seen()[0], audio);
  }
};

TEST_F(MeetingServerMedia, AnAudioPacketReachesTheOtherMemberOverUdpTcpAndTheRelay) {
  {
    SCOPED_TRACE("udp");
    Relay(Netlib::SocketAddress());
  }
  {
    SCOPED_TRACE("tcp");
    Relay(server_.AudioTcpAddress());
  }
  {
    SCOPED_TRACE("relay");
    TestServers::TuRelay relay;
    Relay(relay.Address());
    EXPECT_GT(relay.Forwarded(), 0);
  }
}

// What a socket-library link reported: blocks as they came, states as "state N".
class Reports : public MEET::IClientCallback {
 public:
  void OnLinkData(const char* data, int len, void*) override { calls.Add(data, len); }
  void OnLinkState(int state, void*) override {
    const std::string text = "state " + std::to_string(state);
    calls.Add(text.data(), static_cast<int>(text.size()));
  }
  Calls calls;
};

TEST_F(MeetingServerMedia, OverTheSocketLibraryAJoinNamesTheMediaServersThatRelayTheOthersPackets) {
  ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  {
    Reports control;
    MEET::McuClient2 mcu(&control);
    ASSERT_TRUE(mcu.Connect(server_.McuNetwireAddress(), Netlib::SocketAddress()));
    MEET::MemberJoinT<MEET::MeetData> join;
    join.member.user_id = 51;
    const std::string frame = Encode(join, 51, 0);
    ASSERT_TRUE(mcu.Send2(Bytes(frame), static_cast<int>(frame.size())));
    ASSERT_TRUE(WaitFor([&] { return control.calls.Count() == 2; }));
    MEET::MemberJoinAckT<MEET::MeetData> ack;
    ASSERT_TRUE(Decode(control.calls.Seen()[0], &ack));
    EXPECT_EQ(ack.members.size(), 1u);
    MEET::MediaServerListT<MEET::MeetData> list;
    ASSERT_TRUE(Decode(control.calls.Seen()[1], &list));
    ASSERT_EQ(list.servers.size(), 3u);
    EXPECT_EQ(list.servers[0].kind, L"CAUD");
    const std::string audio = server_.AudioNetwireAddress().ToString();
    EXPECT_EQ(list.servers[0].address, std::wstring(audio.begin(), audio.end()));

    Reports heard;
    MEET::RTPClient2 speaker(&control), listener(&heard);
    const std::string one = MediaPacket(32, 51), two = MediaPacket(32, 52);
    ASSERT_TRUE(speaker.Connect(server_.AudioNetwireAddress(), Netlib::SocketAddress(), one.data(), 28));
    ASSERT_TRUE(listener.Connect(server_.AudioNetwireAddress(), Netlib::SocketAddress(), two.data(), 28));
    ASSERT_TRUE(WaitFor([&] { return server_.MediaRegistrations() == 2; }));
    const std::string packet = MediaPacket(1, 51, "an audio frame");
    ASSERT_TRUE(speaker.Send(Bytes(packet), static_cast<int>(packet.size())));
    ASSERT_TRUE(WaitFor([&] { return heard.calls.Count() == 1; }));
    EXPECT_EQ(heard.calls.Seen()[0], packet);
  }
  CCom_Manager::IO_ReleaseManager();
}

TEST_F(MeetingServerMedia, OverTheStreamOverUdpAMemberHearsTheOthersPackets) {
  ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  {
    const Netlib::SocketAddress stream = server_.AudioStreamAddress();
    ASSERT_NE(stream.SecondPort(), 0);  // which makes the link take the stream over UDP
    Reports control, heard;
    MEET::RTPClient2 speaker(&control), listener(&heard);
    const std::string one = MediaPacket(32, 61), two = MediaPacket(32, 62);
    ASSERT_TRUE(speaker.Connect(stream, Netlib::SocketAddress(), one.data(), 28));
    ASSERT_TRUE(listener.Connect(stream, Netlib::SocketAddress(), two.data(), 28));
    ASSERT_TRUE(WaitFor([&] { return server_.MediaRegistrations() == 2; }));
    const std::string packet = MediaPacket(1, 61, std::string(3000, 'p'));
    ASSERT_TRUE(speaker.Send(Bytes(packet), static_cast<int>(packet.size())));
    ASSERT_TRUE(WaitFor([&] { return heard.calls.Count() == 1; }));
    EXPECT_EQ(heard.calls.Seen()[0], packet);
  }
  CCom_Manager::IO_ReleaseManager();
}

}  // namespace
