#include "Tessel/KivoCast2/RTPSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "CastFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/meeting/MeetLinkFixture.h"
#include "servers/relay/TuRelay.h"

using namespace CastTest;
using MeetLinkTest::ReceiveFrom;
using MeetLinkTest::SendTo;

namespace {

// Standard error, which the debugger output goes to, silenced for a scope.
class QuietDebugOutput {
 public:
  QuietDebugOutput() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietDebugOutput() {
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

class CastSession : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    server_ = MeetLinkTest::Udp(&serverAddress_);
    peers_.push_back(server_);
  }
  void TearDown() override {
    session_.reset();
    SocketsFixture::TearDown();
  }
  // Opens session 77 of user 1001 and takes its three joins; their sender is the session.
  void Open(const Netlib::SocketAddress& relay = Netlib::SocketAddress()) {
    session_ = std::make_unique<CRTPSession>(1001, 77);
    ASSERT_TRUE(session_->Open(serverAddress_, relay));
    for (int i = 0; i < 3; ++i) join_ = ReceiveFrom(server_, &sessionAddress_);
  }
  std::string Next() {
    Netlib::SocketAddress from;
    return ReceiveFrom(server_, &from);
  }
  std::string Pending() {
    char bytes[4096];
    const int got = recvfrom(server_, bytes, sizeof bytes, 0, nullptr, nullptr);
    return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string();
  }

  SOCKET server_ = INVALID_SOCKET;
  Netlib::SocketAddress serverAddress_, sessionAddress_;
  std::string join_;
  std::unique_ptr<CRTPSession> session_;
};

TEST_F(CastSession, OpeningJoinsThreeTimesAndAgainAfter45Seconds) {
  Platform::ManualClock clock;
  {
    Platform::ScopedClock scoped(clock);
    Open();
    EXPECT_EQ(Hex(join_), "52 58 00 00 00 00 00 00 0f 00 00 00 00 00 00 00 e9 03 00 00 4d 00 00 00");
    clock.Advance(45000);  // not more than 45 s yet
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() > 0; }));
    EXPECT_EQ(Pending(), "");
    clock.Advance(1001);
    EXPECT_EQ(Next(), join_);
  }
}

TEST_F(CastSession, FramesAreCutInto1400BytePayloadsBehindTheirHeader) {
  Open();
  struct Case {
    int length;
    std::vector<int> datagrams;
  };
  for (const Case& c : {Case{1400, {1436}}, Case{1401, {1436, 37}}}) {
    SCOPED_TRACE(c.length);
    const std::string frame(static_cast<size_t>(c.length), 'f');
    session_->OnVideoFrame(reinterpret_cast<const unsigned char*>(frame.data()), c.length, 1);
    std::string joined;
    for (size_t i = 0; i < c.datagrams.size(); ++i) {
      const std::string datagram = Next();
      ASSERT_EQ(datagram.size(), static_cast<size_t>(c.datagrams[i]));
      EXPECT_EQ(Le(datagram, 0, 2), 22610u);
      EXPECT_EQ(Le(datagram, 2, 4), datagram.size() - 36);
      EXPECT_EQ(Le(datagram, 8, 2), 18u);
      EXPECT_EQ(Le(datagram, 10, 2), i);
      EXPECT_EQ(Le(datagram, 12, 4), static_cast<uint32_t>(c.length));
      EXPECT_EQ(Le(datagram, 16, 4), 1001u);
      EXPECT_EQ(Le(datagram, 20, 4), 77u);
      EXPECT_EQ(Le(datagram, 32, 4), i * 1400);
      joined += datagram.substr(36);
    }
    EXPECT_EQ(joined, frame);
  }
}

TEST_F(CastSession, EveryFrameAdvancesTheCountersEvenAnEmptyOne) {
  Open();
  const unsigned char byte = 'x';
  session_->OnVideoFrame(nullptr, 0, 1);  // nothing sent; sequence 1, key frames 1, since key 0
  session_->OnVideoFrame(&byte, 1, 0);
  std::string datagram = Next();
  EXPECT_EQ(Le(datagram, 6, 2), 2u);
  EXPECT_EQ(Le(datagram, 24, 4), 1u);
  EXPECT_EQ(Le(datagram, 28, 4), 1u);
  session_->OnVideoFrame(&byte, 1, 1);
  datagram = Next();
  EXPECT_EQ(Le(datagram, 24, 4), 2u);
  EXPECT_EQ(Le(datagram, 28, 4), 0u);

  {
    QuietDebugOutput quiet;  // a line per frame
    for (int sequence = 4; sequence <= 65535; ++sequence) session_->OnVideoFrame(nullptr, 0, 0);
  }
  session_->OnVideoFrame(&byte, 1, 0);
  EXPECT_EQ(Le(Next(), 6, 2), 1u);
}

TEST_F(CastSession, TakesOnlyFragmentsOfItsOwnSessionFromTheCastServer) {
  Open();
  KivoCast::FragmentHeader header;
  header.session = 77;
  header.frameLength = 10;
  KivoCast::FragmentHeader control = header;
  control.type = 15;
  KivoCast::FragmentHeader other = header;
  other.session = 78;
  std::string magic = Fragment(header, "x");
  magic[0] = 0;
  const std::string refused[] = {Fragment(header, "").substr(0, 35), Fragment(header, std::string(1401, 'x')),
                                 Fragment(control, "x"), Fragment(other, "x"), magic};
  for (const std::string& datagram : refused) SendTo(server_, sessionAddress_, datagram);
  Netlib::SocketAddress strangerAddress;
  const SOCKET stranger = MeetLinkTest::Udp(&strangerAddress);
  peers_.push_back(stranger);
  SendTo(stranger, sessionAddress_, Fragment(header, "x"));
  SendTo(server_, sessionAddress_, Fragment(header, ""));  // 36 bytes: an empty fragment, taken
  ASSERT_TRUE(TestEnv::WaitFor([&] { return session_->Fragments() >= 1; }));
  Sleep(30);
  EXPECT_EQ(session_->Fragments(), 1);
}

TEST_F(CastSession, ARelayAddressMeansOneTcpConnectionAndNoUdpSocket) {
  TestServers::TuRelay relay;
  Open(relay.Address());
  EXPECT_TRUE(session_->Client()->UsesRelay());
  EXPECT_FALSE(session_->Client()->UsesUdp());
  EXPECT_EQ(Le(join_, 8, 2), 15u);
  EXPECT_EQ(relay.Forwarded(), 3);

  KivoCast::FragmentHeader header;
  header.session = 77;
  header.frameLength = 1;
  SendTo(server_, sessionAddress_, Fragment(header, "x"));  // back through the relay
  ASSERT_TRUE(TestEnv::WaitFor([&] { return session_->Fragments() == 1; }));

  session_ = std::make_unique<CRTPSession>(1001, 78);
  ASSERT_TRUE(session_->Open(serverAddress_, Netlib::SocketAddress()));
  EXPECT_TRUE(session_->Client()->UsesUdp());
  EXPECT_FALSE(session_->Client()->UsesRelay());
}

TEST_F(CastSession, ClosingLeavesTheSessionEvenWhenNothingWasCast) {
  Open();
  session_->Close();
  const std::string leave = Next();
  EXPECT_EQ(Hex(leave), "52 58 00 00 00 00 00 00 11 00 00 00 00 00 00 00 e9 03 00 00 4d 00 00 00");
  EXPECT_FALSE(session_->IsOpen());
  session_->Close();  // once closed, nothing more
  Sleep(30);
  EXPECT_EQ(Pending(), "");
}

TEST_F(CastSession, AViewerThatJoinsMidGroupWaitsForTheNextGroupsFirstFrame) {
  Open();
  KivoCast::FragmentHeader header;
  header.session = 77;
  header.frameLength = 4;
  const auto send = [&](uint32_t group, uint32_t frame) {
    header.keyFrames = group;
    header.sinceKey = frame;
    SendTo(server_, sessionAddress_, Fragment(header, "abcd"));
  };
  send(1, 2);  // frames 0 and 1 of group 1 went out before this viewer joined
  send(1, 3);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return session_->Fragments() == 2; }));
  EXPECT_EQ(session_->Frames(), 0);
  send(2, 0);
  send(2, 1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return session_->Frames() == 2; }));
}

}  // namespace
