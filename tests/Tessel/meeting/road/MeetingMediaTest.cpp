// Two members in one meeting through the meeting test servers: this process is the first (ann),
// speaking with the generated tone and showing the generated camera; a second program (bob), the
// whole client with a home, core and audio engine of its own, joins the directory's meeting with
// its meeting window and listens and watches through a page of it. Both log in at the directory
// and messenger test servers first; a microphone request of the first is granted to both.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CameraTile.h"
#include "MeetingMember.h"
#include "RemoteMemberPage.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/core/OnlineFixture.h"
#include "servers/meeting/MeetingServer.h"
#include "servers/relay/TuRelay.h"
#include "support/CommandLoop.h"
#include "support/LineProgram.h"

namespace {

using CoreTest::PumpUntil;

std::vector<long long> Numbers(const std::vector<std::string>& lines) {
  std::vector<long long> numbers;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    long long n = 0;
    while (in >> n) numbers.push_back(n);
  }
  return numbers;
}

// The page that watches a member stands among the meeting window's pages, which are offered a
// packet in the order of their addresses until one takes it: it takes the member's sound, which it
// plays, and leaves the member's pictures to the window's camera and video pages after it.
TEST(RemoteMemberPageTest, TakesTheMembersSoundAndLeavesItsPicturesToTheLaterPages) {
  const int member = 10001;
  RemoteMemberPage page(member, false);
  const struct {
    const char* what;
    uint16_t type;
    int sender, handled;
  } cases[] = {
      {"the member's sound", MEET::kMediaAudio, member, 1},
      {"the member's picture", MEET::kMediaVideo, member, 0},
      {"another member's sound", MEET::kMediaAudio, member + 1, 0},
      {"another member's picture", MEET::kMediaVideo, member + 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> packet(MEET::kVideoHeaderSize, 0);
    MEET::MediaHeader header;
    header.totalLength = static_cast<uint32_t>(packet.size());
    header.type = c.type;
    header.sender = static_cast<uint32_t>(c.sender);
    MEET::WriteMediaHeader(header, packet.data());
    const char* bytes = reinterpret_cast<const char*>(packet.data());
    int handled = 0;
    if (c.type == MEET::kMediaAudio) {
      page.OnAudioPacket(bytes, static_cast<int>(packet.size()), &handled);
    } else {
      page.OnVideoPacket(bytes, static_cast<int>(packet.size()), &handled);
    }
    EXPECT_EQ(handled, c.handled);
  }
}

class MeetingMedia : public CoreTest::OnlineFixture {
 protected:
  void SetUp() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    OnlineFixture::SetUp();
    directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_->UdpAddress().ToString()), messenger_->Id());
    directory_.AddEntry(L"TRAN", Platform::Utf8ToWide(relay_.Address().ToString()), 2);
    ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
    Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Desk camera", {{320, 240, 20}})});
  }
  void TearDown() override {
    Platform::SetCameraSources({});
    Platform::SetWaveInSources({});
    CCom_Manager::IO_ReleaseManager();
    OnlineFixture::TearDown();
  }

  MeetConnectInfo Meeting(uint32_t id, uint32_t kind) const {
    MeetConnectInfo info;
    info.meetId = id;
    info.meetKind = kind;
    info.mcuEndpoint = kind == MEET::CMeetClient::kPrivateMeeting ? server_.McuAddress() : server_.McuNetwireAddress();
    if (kind == MEET::CMeetClient::kPrivateMeeting) {
      info.audioEndpoint = server_.AudioAddress();
      info.videoEndpoint = server_.VideoAddress();
    }
    return info;
  }
  // The meeting in the directory, at the servers the record names.
  void AddToDirectory(const MeetConnectInfo& info) {
    const bool own = info.meetKind == MEET::CMeetClient::kPrivateMeeting;
    TestServers::DirectoryMeeting meeting;
    meeting.info.meet_id = static_cast<int32_t>(info.meetId);
    meeting.info.name = L"Road";
    meeting.info.kind = static_cast<int16_t>(info.meetKind);
    const auto text = [](const Netlib::SocketAddress& a) { return Platform::Utf8ToWide(a.ToString()); };
    const Netlib::SocketAddress audio = own ? info.audioEndpoint : server_.AudioNetwireAddress();
    const Netlib::SocketAddress video = own ? info.videoEndpoint : server_.VideoNetwireAddress();
    meeting.info.server_entry = L"<R><Entry mcu_addr=\"" + text(info.mcuEndpoint) + L"\" audio_addr=\"" + text(audio) +
                                L"\" video_addr=\"" + text(video) + L"\"/></R>";
    directory_.AddMeeting(meeting);
  }

  TestServers::MeetingServer server_;
  TestServers::TuRelay relay_;
};

TEST_F(MeetingMedia, TheSecondMemberHearsAndSeesTheFirstOnEveryRoad) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  TestEnv::LineProgram bob({TestEnv::TestBinDir() + "/Tessel/ui/meeting/MeetingPeer", TestEnv::BinDir(),
                            Platform::WideToUtf8(directory_.Address()), "bob", "pw-bob"},
                           &CoreTest::Pump, TestEnv::kQuitCommand);
  ASSERT_TRUE(bob.AskUntil("", [](const std::vector<std::string>& lines) {
    return !lines.empty() && lines[0].find("online") == 0;
  }));

  struct Road {
    const char* name;
    uint32_t kind;
    bool relay;
  } roads[] = {{"meeting kind 17 over UDP", 17, false},
               {"meeting kind 17 through the relay", 17, true},
               {"meeting kind 1 over the socket library", 1, false}};
  uint32_t meetId = 700;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    core_->SetTransportKind(road.relay ? 1 : 0);
    const int relayedBefore = relay_.Forwarded();
    const MeetConnectInfo info = Meeting(++meetId, road.kind);
    AddToDirectory(info);
    MeetingMember ann(info);
    ASSERT_TRUE(ann.Join());
    ann.SetOwnState(MEET::ConfMember::kMicrophoneOn | MEET::ConfMember::kCameraOn);
    CameraTile camera(ann, annId_);
    ASSERT_TRUE(PumpUntil([&] { return ann.Acked(); }));
    ASSERT_EQ(bob.Ask("join " + std::to_string(meetId) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});

    // The join's answer names both, and ann hears of bob.
    const std::vector<std::string> both = {"1", std::to_string(annId_), std::to_string(bobId_)};
    EXPECT_TRUE(bob.AskUntil("members", [&](const std::vector<std::string>& lines) { return lines == both; }));
    EXPECT_TRUE(PumpUntil([&] { return ann.MemberIds() == std::vector<int>{annId_, bobId_}; }));
    // A microphone request is answered with the meeting's change, to both (in a private meeting
    // bob's window has taken the chair a second after joining, a change of its own).
    const int changes = ann.Changes();
    ann.DoTryforMic(annId_);
    EXPECT_TRUE(PumpUntil([&] { return ann.Changes() > changes; }));
    EXPECT_TRUE(bob.AskUntil("holders", [&](const std::vector<std::string>& lines) {
      return lines == std::vector<std::string>{std::to_string(annId_)};
    }));
    if (road.kind != MEET::CMeetClient::kPrivateMeeting) {
      EXPECT_TRUE(PumpUntil([&] { return ann.GetConnectState() == 4; })) << "media links from the server list";
    }

    // Ann's tone is what bob's speakers play loudest.
    std::vector<long long> heard;
    EXPECT_TRUE(bob.AskUntil("heard", [&](const std::vector<std::string>& lines) {
      heard = Numbers(lines);
      return heard.size() == 2 && heard[0] >= 430 && heard[0] <= 450;
    })) << (heard.empty() ? -1 : heard[0]);

    // Ann's camera, decoded at its size, its pictures in order.
    std::vector<long long> seen;
    EXPECT_TRUE(bob.AskUntil("seen", [&](const std::vector<std::string>& lines) {
      seen = Numbers(lines);
      return seen.size() == 6 && seen[0] >= 10;
    }));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1], 320);
    EXPECT_EQ(seen[2], 240);
    EXPECT_GT(seen[4], seen[3]);
    EXPECT_EQ(seen[5], 1) << "every picture's number above the one before";
    if (road.relay) {
      EXPECT_GT(relay_.Forwarded(), relayedBefore);
    }

    EXPECT_EQ(bob.Ask("leave"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(PumpUntil([&] { return ann.MemberIds() == std::vector<int>{annId_}; }));
    ann.Leave();
  }
}

}  // namespace
