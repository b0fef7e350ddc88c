#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/NetwirePeer.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/meeting/McuClient2.h"
#include "Tessel/meeting/RTPClient2.h"
#include "support/TestSupport.h"

namespace {

using NetwirePeer::Listener;
using NetwirePeer::ReadBlock;
using TestEnv::WaitFor;

Netlib::SocketAddress EndpointOf(const Listener& listener) {
  return Netlib::SocketAddress::FromNet(listener.NetAddress(), listener.NetPort());
}

// What a link reported: data as its text, states as "state N".
class Reports : public MEET::IClientCallback {
 public:
  void OnLinkData(const char* data, int len, void*) override { Add(std::string(data, static_cast<size_t>(len))); }
  void OnLinkState(int state, void*) override { Add("state " + std::to_string(state)); }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }

 private:
  void Add(const std::string& entry) {
    std::lock_guard<std::mutex> hold(lock_);
    seen_.push_back(entry);
  }
  std::mutex lock_;
  std::vector<std::string> seen_;
};

MEET::LinkBuffer Bytes(const std::string& text) {
  MEET::LinkBuffer buffer(new char[text.size()]);
  std::memcpy(buffer.get(), text.data(), text.size());
  return buffer;
}

class ReconnectingLink : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0)); }
  void TearDown() override { CCom_Manager::IO_ReleaseManager(); }
  Reports reports_;
};

TEST_F(ReconnectingLink, TheRegistrationGoesOncePerChannelAndAgainAfterEachDrop) {
  auto firstListener = std::make_unique<Listener>(), secondListener = std::make_unique<Listener>();
  Listener &first = *firstListener, &second = *secondListener;
  const std::string registration(28, 'R');
  MEET::RTPClient2 link(&reports_);
  ASSERT_TRUE(link.Connect(EndpointOf(first), EndpointOf(second), registration.data(), 28));
  const SOCKET one = first.Accept(), two = second.Accept();
  EXPECT_EQ(ReadBlock(one), registration);
  EXPECT_EQ(ReadBlock(two), registration);

  ASSERT_TRUE(link.Send(Bytes("media"), 5));
  ASSERT_TRUE(link.Send2(Bytes("control"), 7));
  for (SOCKET s : {one, two}) {
    EXPECT_EQ(ReadBlock(s), "media");
    EXPECT_EQ(ReadBlock(s), "control");
  }

  // The first channel drops twice; the other keeps the link up, so nothing is reported.
  SOCKET again = one;
  for (int drop = 0; drop < 2; ++drop) {
    first.Drop(again);
    again = first.Accept();
    EXPECT_EQ(ReadBlock(again), registration);
  }
  ASSERT_TRUE(link.Send2(Bytes("after"), 5));
  EXPECT_EQ(ReadBlock(again), "after");
  EXPECT_EQ(ReadBlock(two), "after");
  EXPECT_TRUE(reports_.Seen().empty());

  // Losing the last channel is reported; the servers are gone, so neither comes back.
  secondListener.reset();
  firstListener.reset();
  ASSERT_TRUE(WaitFor([&] { return !reports_.Seen().empty(); }));
  EXPECT_EQ(reports_.Seen(), std::vector<std::string>{"state 0"});
}

TEST_F(ReconnectingLink, AMediaLinkNeedsOneChannelThatConnects) {
  MEET::RTPClient2 link(&reports_);
  EXPECT_FALSE(link.Connect(Netlib::SocketAddress(), Netlib::SocketAddress(), nullptr, 0));
  EXPECT_EQ(link.Channel(1), nullptr);
  EXPECT_EQ(link.Channel(2), nullptr);

  Listener reachable;
  Netlib::SocketAddress refused;
  {
    Listener gone;
    refused = EndpointOf(gone);
  }
  ASSERT_TRUE(link.Connect(refused, EndpointOf(reachable), nullptr, 0));
  EXPECT_EQ(link.Channel(1), nullptr);
  const SOCKET peer = reachable.Accept();
  ASSERT_TRUE(link.Send(Bytes("only here"), 9));
  EXPECT_EQ(ReadBlock(peer), "only here");
}

TEST_F(ReconnectingLink, SixQuickLossesGiveUpAndSwitchTheNextLinksSocketType) {
  Listener server;
  auto link = std::make_unique<MEET::McuClient2>(&reports_);
  EXPECT_EQ(link->SocketType(), 9);
  // The first endpoint has no port: the second is used, whatever its own.
  ASSERT_TRUE(link->Connect(Netlib::SocketAddress(0x7F000001, 0), EndpointOf(server)));
  EXPECT_EQ(link->Send(Bytes("never"), 5), 0);
  std::vector<std::string> expected;
  for (int loss = 1; loss <= 6; ++loss) {
    SCOPED_TRACE(loss);
    server.Drop(server.Accept());
    if (loss == 6) expected.push_back("state 2");
    expected.push_back("state 0");
    if (loss < 6) expected.push_back("state 1");
    // The link keeps reconnecting after it gave up: only the meeting client ends it.
    ASSERT_TRUE(WaitFor([&] { return reports_.Seen().size() >= expected.size(); }));
    const std::vector<std::string> seen = reports_.Seen();
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected);
  }
  EXPECT_FALSE(MEET::McuClient2::BlockMode());
  EXPECT_EQ(MEET::McuClient2::QuickFailures(), 0);
  link.reset();
  EXPECT_EQ(MEET::McuClient2(&reports_).SocketType(), 1);
}

TEST_F(ReconnectingLink, StatisticsComeAtMostOnceInTenSecondsOfThePlatformClock) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  Listener server;
  MEET::LinkClient client(9);
  struct Owner : MEET::LinkClient::ILogic {
    void ON_RecvData(void*, const char*, int, MEET::LinkClient*) override {}
    void ON_ConnectClosed(void*, MEET::LinkClient*) override {}
    void ON_ReConnected(void*, MEET::LinkClient*) override {}
  } owner;
  ASSERT_TRUE(client.Connect(server.NetAddress(), server.NetPort(), &owner, 1024));
  server.Accept();
  ASSERT_TRUE(client.TCPSend(std::string(3072, 's').data(), 3072));
  char line[1024];
  clock.Advance(9000);
  EXPECT_FALSE(client.FormatStats("probe", line, 0, 0));
  clock.Advance(1000);
  ASSERT_TRUE(client.FormatStats("probe", line, 4, 7));
  EXPECT_STREQ(line,
               "probe, send tcp=0.10 n/s, send udp=0.00 n/s, avg send=0.30 K/S, max pack=3 K, recv=0.00 n/s,  avg "
               "recv=0.00 K/S que:4, max-process: 7 ms");
  clock.Advance(5000);
  EXPECT_FALSE(client.FormatStats("probe", line, 0, 0));
  client.Stop();
}

}  // namespace
