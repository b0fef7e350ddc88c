// The messenger test server forwards as the client sends: a forwarded record is re-sent 15 s
// apart, three transmissions in all, until its receiver acknowledges it; a re-send of a record
// the server did not acknowledge is taken again, one it acknowledged only acknowledged again.
#include <gtest/gtest.h>

#include <vector>

#include "RawPeer.h"
#include "TrafficClient.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace {

using MSGR::MsgrData;
using MSGR::MsgrHeader;
using Netlib::SocketAddress;
using TestServers::MessengerServer;
using Bytes = std::vector<uint8_t>;
using MsgrTest::AckOf;
using MsgrTest::Datagram;
using MsgrTest::RawPeer;

class ReliableForwarding : public ::testing::Test, public MsgrNetTest::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sender_.Attached());
    sender_.Announce(server_.Id());
    MSGR::Online2T<MsgrData> online;
    online.user = 2;
    receiver_.Send(server_.UdpAddress(), Datagram(online, MSGR::kMsgrAcked, 2, server_.Id(), 1));
    SocketAddress at;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Endpoint(1, at) && server_.Endpoint(2, at); }));
  }
  void TearDown() override {
    sender_.Close([this](const std::function<void()>& f) { WhileAdvancing(f); });
  }
  void Chat(const wchar_t* text) {
    MSGR::ChatMessageT<MsgrData> chat;
    chat.sender = 1;
    chat.body = text;
    sender_.Traffic().SendToServer(2, chat);
  }
  // Forwards of `type` the server sent to user 2.
  size_t ForwardsToReceiver(int type) {
    SocketAddress at;
    server_.Endpoint(2, at);
    size_t n = 0;
    for (const auto& d : server_.Sent()) n += d.peer == at && d.Header().type == type ? 1 : 0;
    return n;
  }

  MessengerServer server_;
  TrafficClient sender_{1, MsgrNetTest::Link::Udp, server_};
  RawPeer receiver_;
};

TEST_F(ReliableForwarding, AForwardIsSentThreeTimesFifteenSecondsApartUntilTheReceiverAcknowledgesIt) {
  Chat(L"one");
  ASSERT_TRUE(receiver_.Holds(1));
  Step(14);
  EXPECT_TRUE(receiver_.Holds(1));
  Step(1);
  ASSERT_TRUE(receiver_.Holds(2));
  EXPECT_EQ(receiver_.Received()[1], receiver_.Received()[0]) << "the same datagram, its sequence kept";
  Step(15);
  ASSERT_TRUE(receiver_.Holds(3));
  Step(30);
  EXPECT_TRUE(receiver_.Holds(3));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return server_.GivenUp() == 1; }));

  // Acknowledged at once: sent once, and nothing left waiting.
  Chat(L"two");
  ASSERT_TRUE(receiver_.Holds(4));
  receiver_.Send(server_.UdpAddress(), AckOf(receiver_.Received()[3], 2));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Unacknowledged() == 0; }));
  Step(45);
  EXPECT_TRUE(receiver_.Holds(4));
  EXPECT_EQ(server_.GivenUp(), 1u);
}

TEST_F(ReliableForwarding, OnlyTheReceiverTheForwardWentToEndsItsResends) {
  Chat(L"one");
  ASSERT_TRUE(receiver_.Holds(1));
  RawPeer stranger;
  stranger.Send(server_.UdpAddress(), AckOf(receiver_.Received()[0], 2));
  Step(15);
  EXPECT_TRUE(receiver_.Holds(2));
}

TEST_F(ReliableForwarding, ARepeatIsDroppedOnlyOnceTheServerAcknowledgedIt) {
  for (const bool acknowledging : {false, true}) {
    SCOPED_TRACE(acknowledging);
    server_.SetDropAcks(!acknowledging);
    const size_t before = ForwardsToReceiver(7006);
    MSGR::ChatMessageT<MsgrData> chat;
    chat.sender = 1;
    chat.body = acknowledging ? L"acknowledged" : L"unacknowledged";
    const Bytes bytes = Datagram(chat, MSGR::kMsgrAcked, 1, 2, acknowledging ? 500 : 400);
    RawPeer resender;
    resender.Send(server_.UdpAddress(), bytes);
    resender.Send(server_.UdpAddress(), bytes);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Received().size() >= 2 && ForwardsToReceiver(7006) > before; }));
    // Both copies were read once the server answered (or forwarded) the second.
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      size_t copies = 0;
      for (const auto& d : server_.Received()) copies += d.bytes == bytes ? 1 : 0;
      return copies == 2;
    }));
    const size_t expected = acknowledging ? 1 : 2;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return ForwardsToReceiver(7006) - before == expected; }));
    EXPECT_EQ(ForwardsToReceiver(7006) - before, expected);
  }
}

}  // namespace
