#include "Tessel/meeting/MeetClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MeetLinkFixture.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetNetError.h"
#include "Tessel/meeting/RTPClient2.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "servers/meeting/MeetingServer.h"

namespace {

using TestEnv::WaitFor;
constexpr int kSelf = 7;
constexpr uint32_t kMeeting = 42;

// Real time, except that a one-second sleep of the test's own thread passes at once and moves the
// clock on by its second: Connect's waits between attempts take no real time, while every other
// wait (the engine's, a socket's close) runs as it would.
class JumpingClock : public Platform::Clock {
 public:
  ~JumpingClock() override {
    while (waiting_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  uint64_t NowMs() const override { return start_ + jumped_.load() + RealMs(); }
  void WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t ms) const override {
    if (!Jump(ms)) cv.wait_for(lock, std::chrono::milliseconds(1));
  }
  void WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, uint64_t ms) const override {
    if (!Jump(ms)) cv.wait_for(lock, std::chrono::milliseconds(1));
  }
  void WaitBegins() const override { ++waiting_; }
  void WaitEnds() const override { --waiting_; }
  void Advance(uint64_t ms) { jumped_ += ms; }

 private:
  bool Jump(uint64_t ms) const {
    if (ms != MEET::CMeetClient::kAttemptSleepMs || std::this_thread::get_id() != owner_) return false;
    jumped_ += ms;
    return true;
  }
  uint64_t RealMs() const {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - realStart_).count());
  }
  const uint64_t start_ = 5000000;
  const std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
  std::thread::id owner_ = std::this_thread::get_id();
  mutable std::atomic<uint64_t> jumped_{0};
  mutable std::atomic<int> waiting_{0};
};

// What the client posted to its window.
class Posted {
 public:
  void Add(const MEET::EventPtr& event) {
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back(event);
  }
  int Count(int type) {
    std::lock_guard<std::mutex> guard(lock_);
    int count = 0;
    for (const MEET::EventPtr& event : events_) count += event->GetType() == type ? 1 : 0;
    return count;
  }
  template <class Record>
  boost::shared_ptr<Record> First() {
    std::lock_guard<std::mutex> guard(lock_);
    for (const MEET::EventPtr& event : events_) {
      if (event->GetType() == Record::kType) return boost::dynamic_pointer_cast<Record>(event);
    }
    return nullptr;
  }

 private:
  std::mutex lock_;
  std::vector<MEET::EventPtr> events_;
};

// The client with its links and flags in view.
class Client : public MEET::CMeetClient {
 public:
  explicit Client(uint32_t kind, const TestServers::MeetingServer* server = nullptr) {
    MeetConnectInfo info;
    info.meetId = kMeeting;
    info.meetKind = kind;
    if (server) {
      info.mcuEndpoint = kind == kPrivateMeeting ? server->McuAddress() : server->McuNetwireAddress();
      info.audioEndpoint = server->AudioAddress();
      info.videoEndpoint = server->VideoAddress();
    }
    SetConnectInfo(info);
  }
  bool HasMediaLinks() const { return audioRtp_ || audioRtp2_ || videoRtp_ || videoRtp2_; }
  void* McuLink() const { return mcuClient2_ ? dynamic_cast<void*>(mcuClient2_.get()) : nullptr; }
  void Up(int mcu, int audio, int video) {
    mcuUp_ = mcu;
    audioUp_ = audio;
    videoUp_ = video;
  }
  void Holders(const std::vector<int>& holders) { micHolders_ = holders; }
};

// A page that takes every packet it is offered.
class Page : public MEET::IConfProcessor {
 public:
  void OnAudioPacket(const char* packet, int len, int* handled) override { Take(audio_, packet, len, handled); }
  void OnVideoPacket(const char* packet, int len, int* handled) override { Take(video_, packet, len, handled); }
  HWND GetHwnd() override { return nullptr; }
  std::vector<std::string> Audio() { return Copy(audio_); }
  std::vector<std::string> Video() { return Copy(video_); }

 private:
  void Take(std::vector<std::string>& into, const char* packet, int len, int* handled) {
    std::lock_guard<std::mutex> guard(lock_);
    into.emplace_back(packet, static_cast<size_t>(len));
    *handled = 1;
  }
  std::vector<std::string> Copy(const std::vector<std::string>& from) {
    std::lock_guard<std::mutex> guard(lock_);
    return from;
  }
  std::mutex lock_;
  std::vector<std::string> audio_, video_;
};

class MeetClient : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return kSelf; };
    hooks.postData = [this](HWND, const MEET::EventPtr& event) {
      posted_.Add(event);
      return TRUE;
    };
    hooks.transportKind = [this] { return transportKind_.load(); };
    hooks.relayEntries = [] { return std::vector<Netlib::SocketAddress>(); };
    MEET::SetCoreHooks(hooks);
  }
  void TearDown() override {
    server_.reset();
    MEET::SetCoreHooks({});
    CCom_Manager::IO_ReleaseManager();
    SocketsFixture::TearDown();
  }

  std::unique_ptr<TestServers::MeetingServer> server_{new TestServers::MeetingServer};
  Posted posted_;
  std::atomic<int> transportKind_{0};
};

std::string VideoPacket(uint32_t meeting, int total, int sender = 9) {
  std::string bytes(static_cast<size_t>(std::max(total, MEET::kVideoHeaderSize)), 'v');
  MEET::VideoHeader header;
  header.totalLength = static_cast<uint32_t>(total);
  header.type = MEET::kMediaVideo;
  header.sender = static_cast<uint32_t>(sender);
  header.meeting = meeting;
  header.payloadLength = static_cast<uint32_t>(bytes.size()) - MEET::kVideoHeaderSize;
  MEET::WriteVideoHeader(header, reinterpret_cast<unsigned char*>(&bytes[0]));
  return bytes;
}

TEST_F(MeetClient, QuickConnectsAreFiveSecondsApartAndTheFifthIsRefusedUntil180SecondsPassed) {
  JumpingClock clock;
  Platform::ScopedClock installed(clock);
  Client client(MEET::CMeetClient::kPrivateMeeting, server_.get());
  const uint64_t start = clock.NowMs();
  std::vector<int> results;
  std::vector<uint64_t> at;
  for (int i = 0; i < 5; ++i) {
    results.push_back(client.Connect());
    at.push_back(clock.NowMs() - start);
  }
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 0}));
  for (int i = 1; i < 4; ++i) {
    // Each wait ends in the first whole second past the gap; the connects take real time too.
    EXPECT_GE(at[i] - at[i - 1], 5000u) << i;
    EXPECT_LT(at[i] - at[i - 1], 6100u) << i;
  }
  EXPECT_LT(at[4] - at[3], 1000u) << "the refused call waits for nothing";
  EXPECT_EQ(server_->Members(kMeeting), std::vector<int>{kSelf});

  clock.Advance(MEET::CMeetClient::kAttemptWindowMs);
  const uint64_t restart = clock.NowMs();
  EXPECT_EQ(client.Connect(), 1);
  EXPECT_LT(clock.NowMs() - restart, 1000u) << "more than 5 s since the last attempt: no wait";
  EXPECT_EQ(client.Connect(), 1) << "the count started again";
  client.Disconnect();
}

TEST_F(MeetClient, Kind17OverTheRelayTransportWithoutARelayEntryKeepsOnlyTheMeetingServerLink) {
  transportKind_ = 1;
  Client client(MEET::CMeetClient::kPrivateMeeting, server_.get());
  EXPECT_EQ(client.Connect(), 0);
  EXPECT_TRUE(WaitFor([&] { return server_->Members(kMeeting) == std::vector<int>{kSelf}; }));
  EXPECT_FALSE(client.HasMediaLinks());
  EXPECT_EQ(client.GetConnectState(), 1);
  client.Disconnect();
  EXPECT_TRUE(WaitFor([&] { return server_->Members(kMeeting).empty(); }));
}

TEST_F(MeetClient, HeartbeatsGoOnlyWhileTheMeetingServerLinkIsUp) {
  Client client(MEET::CMeetClient::kPrivateMeeting, server_.get());
  ASSERT_EQ(client.Connect(), 1);
  EXPECT_EQ(client.GetConnectState(), 4);
  client.SendMcuHeartbeat();
  client.SendMediaHeartbeat();
  EXPECT_TRUE(WaitFor([&] { return server_->Heartbeats() == 1; }));
  client.Disconnect();
  client.SendMcuHeartbeat();
  client.SendMediaHeartbeat();
  Sleep(100);
  EXPECT_EQ(server_->Heartbeats(), 1);
}

TEST_F(MeetClient, OtherKindsConnectTheMeetingServerAloneAndTheMediaLinksOnTheServerList) {
  Client client(1, server_.get());
  Page page;
  client.AddProcessor(&page);
  EXPECT_EQ(client.Connect(), 1);
  EXPECT_FALSE(client.HasMediaLinks());
  EXPECT_EQ(client.GetConnectState(), 1);
  ASSERT_TRUE(WaitFor([&] { return posted_.Count(MEET::MediaServerListT<MEET::MeetData>::kType) == 1; }));
  EXPECT_EQ(posted_.Count(MEET::MemberJoinAckT<MEET::MeetData>::kType), 1);

  // What the meeting window does with the list.
  auto list = posted_.First<MEET::MediaServerListT<MEET::MeetData>>();
  Netlib::SocketAddress audio, video;
  for (const auto& server : list->servers) {
    const Netlib::SocketAddress endpoint(std::string(server.address.begin(), server.address.end()));
    if (server.kind == L"CAUD") audio = endpoint;
    if (server.kind == L"CVID") video = endpoint;
  }
  ASSERT_TRUE(client.Connect2MAUD(audio, Netlib::SocketAddress()));
  ASSERT_TRUE(client.Connect2MVID(video));
  EXPECT_EQ(client.GetConnectState(), 4);
  EXPECT_TRUE(WaitFor([&] { return server_->MediaRegistrations() == 2; }));

  // Video of the other kinds reaches the pages through the filter's worker.
  const std::string packet = VideoPacket(kMeeting, 60);
  client.OnVideoPacket(packet.data(), static_cast<int>(packet.size()));
  EXPECT_TRUE(WaitFor([&] { return page.Video() == std::vector<std::string>{packet}; }));
  client.RemoveProcessor(&page);
  client.Disconnect();
  EXPECT_EQ(client.GetConnectState(), 0);
  EXPECT_TRUE(WaitFor([&] { return server_->Members(kMeeting).empty(); }));
}

TEST_F(MeetClient, ConnectStateCountsTheLinksThatAreUp) {
  struct Case {
    int mcu, audio, video, state;
  } cases[] = {{1, 1, 1, 4}, {1, 1, 0, 3}, {1, 0, 1, 2}, {1, 0, 0, 1}, {0, 1, 1, 0}};
  Client client(1);
  for (const Case& c : cases) {
    client.Up(c.mcu, c.audio, c.video);
    EXPECT_EQ(client.GetConnectState(), c.state) << c.mcu << c.audio << c.video;
  }
  client.Up(0, 0, 0);
}

// Packets copied into buffers of exactly their length, so a read past the end is a fault.
void Deliver(void (MEET::CMeetClient::*handler)(const char*, int), MEET::CMeetClient& client, const std::string& bytes) {
  std::unique_ptr<char[]> exact(new char[bytes.size()]);
  std::memcpy(exact.get(), bytes.data(), bytes.size());
  (client.*handler)(exact.get(), static_cast<int>(bytes.size()));
}

TEST_F(MeetClient, PacketsThatFailTheirChecksNeverReachThePages) {
  Client client(MEET::CMeetClient::kPrivateMeeting);
  Page page;
  client.AddProcessor(&page);
  const std::string valid = VideoPacket(kMeeting, 60);
  std::string lying = VideoPacket(kMeeting, 60);
  lying.resize(59);
  const std::string audio = MeetLinkTest::MediaPacket(1, 9, kMeeting, "frame");
  struct Case {
    const char* name;
    void (MEET::CMeetClient::*handler)(const char*, int);
    std::string bytes;
    bool taken;
  } cases[] = {
      {"video of 27 bytes", &MEET::CMeetClient::OnVideoPacket, VideoPacket(kMeeting, 27).substr(0, 27), false},
      {"video shorter than its header says", &MEET::CMeetClient::OnVideoPacket, lying, false},
      {"video of another meeting", &MEET::CMeetClient::OnVideoPacket, VideoPacket(kMeeting + 1, 60), false},
      {"video heartbeat", &MEET::CMeetClient::OnVideoPacket, MeetLinkTest::MediaPacket(9, 9, kMeeting), false},
      {"video", &MEET::CMeetClient::OnVideoPacket, valid, true},
      // Whole enough to pass every other check: type 1 and the meeting lie in the first 24 bytes.
      {"audio of 27 bytes", &MEET::CMeetClient::OnAudioPacket, audio.substr(0, 27), false},
      {"audio of 6 bytes", &MEET::CMeetClient::OnAudioPacket, audio.substr(0, 6), false},
      {"audio of another meeting", &MEET::CMeetClient::OnAudioPacket,
       MeetLinkTest::MediaPacket(1, 9, kMeeting + 1, "frame"), false},
      {"audio heartbeat", &MEET::CMeetClient::OnAudioPacket, MeetLinkTest::MediaPacket(3, 9, kMeeting), false},
      {"audio", &MEET::CMeetClient::OnAudioPacket, audio, true},
  };
  for (const Case& c : cases) {
    const size_t before = page.Audio().size() + page.Video().size();
    Deliver(c.handler, client, c.bytes);
    EXPECT_EQ(page.Audio().size() + page.Video().size(), before + (c.taken ? 1 : 0)) << c.name;
  }
  EXPECT_EQ(page.Video(), std::vector<std::string>{valid});
  EXPECT_EQ(page.Audio(), std::vector<std::string>{audio});
  EXPECT_EQ(posted_.Count(UI::MeetNetErrorT<SmartData::IData>::kType), 0);

  // An empty delivery is a failed link: one event for each.
  for (auto handler : {&MEET::CMeetClient::OnMcuFrame, &MEET::CMeetClient::OnAudioPacket,
                       &MEET::CMeetClient::OnVideoPacket}) {
    const int before = posted_.Count(UI::MeetNetErrorT<SmartData::IData>::kType);
    (client.*handler)(nullptr, 0);
    EXPECT_EQ(posted_.Count(UI::MeetNetErrorT<SmartData::IData>::kType), before + 1);
  }
  client.RemoveProcessor(&page);
}

TEST_F(MeetClient, UnreadableOrUnknownMeetingFramesAreDroppedAndReadOnesPosted) {
  Client client(MEET::CMeetClient::kPrivateMeeting);
  MEET::HeartBeatT<MEET::MeetData> heartbeat;
  FillMeetHeader(9, 0, kMeeting, &heartbeat);
  std::string frame(static_cast<size_t>(heartbeat.GetSize()) + 20, '\0');
  ASSERT_TRUE(MEET::SaveData(heartbeat, &frame[0], frame.size()));
  std::string unknown = frame;
  unknown[6] = static_cast<char>(7245 & 0xFF);
  unknown[7] = static_cast<char>(7245 >> 8);
  for (const std::string& bytes : {unknown, frame.substr(0, 5), frame}) Deliver(&MEET::CMeetClient::OnMcuFrame, client, bytes);
  EXPECT_EQ(posted_.Count(MEET::HeartBeatT<MEET::MeetData>::kType), 1);
  EXPECT_EQ(posted_.Count(UI::MeetNetErrorT<SmartData::IData>::kType), 0);
}

TEST_F(MeetClient, AMeetingServerLinkThatGaveUpClosesEverythingWithoutALeave) {
  Client client(1, server_.get());
  ASSERT_EQ(client.Connect(), 1);
  ASSERT_TRUE(client.Connect2MAUD(server_->AudioNetwireAddress(), Netlib::SocketAddress()));
  ASSERT_TRUE(client.Connect2MVID(server_->VideoNetwireAddress()));
  ASSERT_TRUE(WaitFor([&] { return server_->Members(kMeeting) == std::vector<int>{kSelf}; }));

  client.OnLinkState(MEET::IClientCallback::kGaveUp, client.McuLink());
  EXPECT_EQ(client.GetConnectState(), 0);
  EXPECT_FALSE(client.HasMediaLinks());
  EXPECT_EQ(posted_.Count(UI::MeetNetErrorT<SmartData::IData>::kType), 1);
  // No leave went out: the server still counts the member on the link that is left.
  Sleep(200);
  EXPECT_EQ(server_->Members(kMeeting), std::vector<int>{kSelf});

  // The next connect puts the old link away before the new one joins.
  ASSERT_TRUE(client.Connect2MCU(server_->McuNetwireAddress()));
  EXPECT_EQ(client.GetConnectState(), 1);
  EXPECT_TRUE(WaitFor([&] { return server_->Members(kMeeting) == std::vector<int>{kSelf}; }));
  client.Disconnect();
  EXPECT_TRUE(WaitFor([&] { return server_->Members(kMeeting).empty(); }));
}

TEST_F(MeetClient, RemovingAMemberGivesUpItsMicrophoneAndAStrangerChangesNothing) {
  Client client(1);
  for (int id : {5, 6}) {
    MEET::ConfMemberPtr member(new MEET::ConfMember);
    member->userId = id;
    client.Members().Insert(member);
  }
  client.Holders({6, 5, 6});
  EXPECT_FALSE(client.RemoveMember(99));
  EXPECT_EQ(client.MicHolders(), (std::vector<int>{6, 5, 6}));
  MEET::ConfMemberPtr removed = client.RemoveMember(6);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->userId, 6);
  EXPECT_EQ(client.MicHolders(), (std::vector<int>{5, 6}));
  EXPECT_FALSE(client.Members().Find(6));
  EXPECT_TRUE(client.Members().Find(5));
  EXPECT_EQ(client.Members().Ids(), std::vector<int>{5});
}

class Ignored : public MEET::IClientCallback {
 public:
  void OnLinkData(const char*, int, void*) override {}
  void OnLinkState(int, void*) override {}
};

TEST_F(MeetClient, AClientDestroyedWhileVideoPoursInStopsItsLinksAndFilterFirst) {
  Page page;
  auto client = std::make_unique<Client>(1, server_.get());
  client->AddProcessor(&page);
  ASSERT_EQ(client->Connect(), 1);
  ASSERT_TRUE(client->Connect2MVID(server_->VideoNetwireAddress()));
  // Another member of the meeting sends video without pause.
  Ignored ignored;
  MEET::RTPClient2 other(&ignored);
  const std::string registration = MeetLinkTest::MediaPacket(32, 8, kMeeting);
  ASSERT_TRUE(other.Connect(server_->VideoNetwireAddress(), Netlib::SocketAddress(), registration.data(), 28));
  ASSERT_TRUE(WaitFor([&] { return server_->MediaRegistrations() == 2; }));
  std::atomic<bool> pouring{true};
  std::thread sender([&] {
    const std::string packet = VideoPacket(kMeeting, 200, 8);
    while (pouring) {
      other.Send(MeetLinkTest::Bytes(packet), static_cast<int>(packet.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_TRUE(WaitFor([&] { return !page.Video().empty(); }));
  client.reset();
  const size_t seen = page.Video().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pouring = false;
  sender.join();
  EXPECT_EQ(page.Video().size(), seen) << "nothing reached the pages of a destroyed client";
}

// A loopback port nobody listens on.
Netlib::SocketAddress ClosedPort() {
  Netlib::SocketAddress address = SocketTest::Loopback();
  const SOCKET s = NetHelper::CreateUdpSocket(&address);
  closesocket(s);
  return address;
}

TEST_F(MeetClient, ALinkThatCannotConnectRunsTheCheckScriptWithTheServersNumericAddress) {
  const std::string folder = TestEnv::Root() + "/program/";
  TestEnv::WriteFile(folder + "check_server.sh", "#!/bin/sh\necho \"$1|$2|$3\" >> \"$(dirname \"$0\")/runs.txt\"\n");
  chmod((folder + "check_server.sh").c_str(), 0755);
  std::remove((folder + "runs.txt").c_str());
  Platform::SetModuleFolder(Platform::Utf8ToWide(folder));
  Client client(1);
  const Netlib::SocketAddress mcu = ClosedPort(), audio = ClosedPort(), video = ClosedPort();
  EXPECT_FALSE(client.Connect2MCU(mcu));
  EXPECT_FALSE(client.Connect2MAUD(audio, Netlib::SocketAddress()));
  EXPECT_FALSE(client.Connect2MVID(video));
  const std::vector<std::string> expected = {"login-room-conn-mcu-u7-m42|127.0.0.1|" + std::to_string(mcu.HostPort()),
                                             "conn-audio-server-u7-m42|127.0.0.1|" + std::to_string(audio.HostPort()),
                                             "conn-video-server-u7-m42|127.0.0.1|" + std::to_string(video.HostPort())};
  std::vector<std::string> runs;
  WaitFor([&] {
    runs.clear();
    if (!TestEnv::FileExists(folder + "runs.txt")) return false;
    std::istringstream in(TestEnv::ReadFile(folder + "runs.txt"));
    for (std::string line; std::getline(in, line);) runs.push_back(line);
    return runs.size() >= expected.size();
  });
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(runs, sorted);
  Platform::SetModuleFolder(L"");
}

}  // namespace
