#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "Tessel/net/msgr/MsgrNetFixture.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace {

using MSGR::MsgrData;
using MSGR::MsgrHeader;
using MsgrNetTest::Link;
using Netlib::SocketAddress;
using Netlib::TaskEngine;
using TestServers::MessengerServer;
using Bytes = std::vector<uint8_t>;

constexpr int kUser = 1;

struct Arrival {
  SocketAddress from;
  Bytes bytes;
};

// A transport on the server, with every callback recorded. Like the core, it ends a datagram's
// re-sends when its acknowledgement arrives.
class MsgrTransportTest : public ::testing::TestWithParam<Link>, public MsgrNetTest::EngineFixture {
 protected:
  void SetUp() override {
    net_ = MsgrNetTest::MakeNet(
        GetParam(), [this](const SocketAddress& from, const char* data, int length) { OnReceive(from, data, length); },
        [this](int id) { Record(timeouts_, id); }, [this](int error) { Record(errors_, error); });
    ASSERT_NE(MsgrNetTest::AttachTo(*net_, GetParam(), server_), INVALID_SOCKET);
  }
  void TearDown() override {
    WhileAdvancing([&] { net_->Close(); });
    net_.reset();
  }

  void OnReceive(const SocketAddress& from, const char* data, int length) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      arrivals_.push_back(Arrival{from, Bytes(data, data + length)});
    }
    if (cancelOnAck_ && length >= 40 && MSGR::ReadMsgrHeader(data).kind == MSGR::kMsgrAck) {
      TaskEngine::Instance().CancelTask(static_cast<LONG>(MSGR::ReadMsgrHeader(data).sequence));
    }
  }
  void Record(std::vector<int>& list, int value) {
    std::lock_guard<std::mutex> hold(lock_);
    list.push_back(value);
  }
  std::vector<int> Timeouts() {
    std::lock_guard<std::mutex> hold(lock_);
    return timeouts_;
  }
  std::vector<int> Errors() {
    std::lock_guard<std::mutex> hold(lock_);
    return errors_;
  }
  std::vector<Arrival> Arrivals() {
    std::lock_guard<std::mutex> hold(lock_);
    return arrivals_;
  }

  // A Keep of `kind` to the server, as the core stamps it.
  int SendKeep(uint16_t kind, MSGR::MsgrBuffer* sentBuffer = nullptr) {
    MSGR::KeepT<MsgrData> keep;
    FillMsgrHeaderTo(kind, kUser, server_.Id(), server_.UdpAddress(), &keep);
    MSGR::MsgrBuffer buffer(new char[40]);
    EXPECT_TRUE(MSGR::SaveData(keep, buffer.get(), 40));
    if (sentBuffer) *sentBuffer = buffer;
    return net_->Send(server_.UdpAddress(), buffer, 40);
  }
  // What reached the server from the transport.
  size_t AtServer() { return server_.Received().size(); }
  void WaitAtServer(size_t n) { ASSERT_TRUE(TestEnv::WaitFor([&] { return AtServer() >= n; })); }

  MessengerServer server_;
  std::unique_ptr<MSGR::MsgrNet> net_;
  std::atomic<bool> cancelOnAck_{true};
  std::mutex lock_;
  std::vector<Arrival> arrivals_;
  std::vector<int> timeouts_;
  std::vector<int> errors_;
};

TEST_P(MsgrTransportTest, AReliableDatagramLeavesAsKindFourWithTheSequenceSendReturned) {
  MSGR::MsgrBuffer buffer;
  const int id = SendKeep(MSGR::kMsgrReliable, &buffer);
  ASSERT_GT(id, 0);
  WaitAtServer(1);
  const MsgrHeader h = server_.Received()[0].Header();
  EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrAcked);
  EXPECT_EQ(Unpacked(h.sequence), static_cast<uint32_t>(id));
  EXPECT_EQ(Unpacked(h.sender), kUser);
  EXPECT_EQ(MSGR::ReadMsgrHeader(buffer.get()).kind, MSGR::kMsgrAcked);  // rewritten in place

  // The server's acknowledgement comes back from the server's address, naming the sequence.
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Arrivals().size() == 1; }));
  const Arrival ack = Arrivals()[0];
  EXPECT_EQ(ack.from, server_.UdpAddress());
  EXPECT_EQ(MSGR::ReadMsgrHeader(ack.bytes.data()).kind, MSGR::kMsgrAck);
  EXPECT_EQ(MSGR::ReadMsgrHeader(ack.bytes.data()).sequence, static_cast<uint32_t>(id));
}

TEST_P(MsgrTransportTest, AnUnacknowledgedDatagramIsSentThreeTimesFifteenSecondsApartThenTimesOutOnce) {
  server_.SetDropAcks(true);
  const int id = SendKeep(MSGR::kMsgrReliable);
  WaitAtServer(1);
  for (size_t transmission = 2; transmission <= 3; ++transmission) {
    ASSERT_TRUE(MsgrNetTest::WaitTransmitted(id, static_cast<int>(transmission) - 1));
    Step(14);
    EXPECT_EQ(AtServer(), transmission - 1);
    Step(1);
    WaitAtServer(transmission);
  }
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Timeouts().size() == 1; }));
  EXPECT_EQ(Timeouts()[0], id);
  for (const auto& d : server_.Received()) EXPECT_EQ(Unpacked(d.Header().sequence), static_cast<uint32_t>(id));

  Step(31);
  EXPECT_EQ(AtServer(), 3u);
  EXPECT_EQ(Timeouts().size(), 1u);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(TaskEngine::Instance().CancelTask(id));  // gone: a late acknowledgement cancels nothing
}

TEST_P(MsgrTransportTest, AnAcknowledgementBeforeTheSecondTransmissionStopsIt) {
  SendKeep(MSGR::kMsgrReliable);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Arrivals().size() == 1; }));
  Step(46);
  EXPECT_EQ(AtServer(), 1u);
  EXPECT_TRUE(Timeouts().empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_P(MsgrTransportTest, OtherKindsAreTransmittedOnceAndNeverTimeOut) {
  server_.SetDropAll(true);
  for (uint16_t kind : {MSGR::kMsgrPlain, MSGR::kMsgrAck, MSGR::kMsgrAnnounce}) EXPECT_GT(SendKeep(kind), 0);
  WaitAtServer(3);
  Step(46);
  EXPECT_EQ(AtServer(), 3u);
  EXPECT_EQ(Unpacked(server_.Received()[0].Header().kind), MSGR::kMsgrPlain);
  EXPECT_EQ(Unpacked(server_.Received()[0].Header().sequence), 0u);
  EXPECT_TRUE(Timeouts().empty());
}

TEST_P(MsgrTransportTest, EveryDatagramLengthFromOneByteUpReachesTheReceiveCallback) {
  SendKeep(MSGR::kMsgrPlain);  // lets the server know the relayed client
  WaitAtServer(1);
  Netlib::SocketAddress client = server_.Received()[0].peer;
  server_.SendRaw(client, Bytes{});
  server_.SendRaw(client, Bytes{1});
  server_.SendRaw(client, Bytes(39, 2));
  const size_t largest = GetParam() == Link::Udp ? 4000 : 2000 - 12;  // a TU frame holds at most 2000 bytes
  server_.SendRaw(client, Bytes(largest, 3));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Arrivals().size() == 3; }));
  std::vector<size_t> sizes;
  for (const Arrival& a : Arrivals()) sizes.push_back(a.bytes.size());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 39, largest}));
}

TEST_P(MsgrTransportTest, SendAfterCloseReturnsZeroAndCallsNothingBack) {
  server_.SetDropAcks(true);
  SendKeep(MSGR::kMsgrReliable);  // waits for its second transmission
  WaitAtServer(1);
  const LONG ticks = TaskEngine::Instance().Ticks();
  WhileAdvancing([&] { net_->Close(); });
  // The datagram waiting for its next transmission was let go at the next timer pass at the latest.
  EXPECT_LE(TaskEngine::Instance().Ticks(), ticks + 2);  // a pass of slack for a slow machine
  ticks_ = TaskEngine::Instance().Ticks();
  EXPECT_EQ(net_->GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(net_->GetOutstanding(), 0);
  EXPECT_EQ(SendKeep(MSGR::kMsgrReliable), 0);
  Step(46);
  EXPECT_EQ(AtServer(), 1u);
  EXPECT_TRUE(Timeouts().empty());
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(MsgrTransport, MsgrTransportTest, ::testing::Values(Link::Udp, Link::Udt), MsgrNetTest::LinkName);

// What only one of the links does.
class MsgrTransportLinkTest : public MsgrTransportTest {};

TEST_P(MsgrTransportLinkTest, AnOversizeUdpDatagramIsCountedAsDroppedNotAsAnError) {
  SendKeep(MSGR::kMsgrPlain);
  WaitAtServer(1);
  const SocketAddress client = server_.Received()[0].peer;
  server_.SendRaw(client, Bytes(5000, 1));
  server_.SendRaw(client, Bytes(40, 2));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Arrivals().size() == 1; }));
  EXPECT_EQ(Arrivals()[0].bytes.size(), 40u);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return static_cast<MSGR::MsgrUdp&>(*net_).Dropped() == 1; }));
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(MsgrTransportUdp, MsgrTransportLinkTest, ::testing::Values(Link::Udp), MsgrNetTest::LinkName);

class MsgrTransportRelayTest : public MsgrTransportTest {};

TEST_P(MsgrTransportRelayTest, EachDatagramTravelsAsOneFrameAndAClosedRelayIsReportedOnce) {
  for (int i = 0; i < 3; ++i) SendKeep(MSGR::kMsgrPlain);
  WaitAtServer(3);
  for (const auto& d : server_.Received()) {
    EXPECT_TRUE(d.relayed);
    EXPECT_EQ(d.bytes.size(), 40u);
  }
  EXPECT_EQ(server_.RelayBytes(), 3u * (12 + 40));  // one frame header per datagram
  server_.CloseRelays();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Errors().size() == 1; }));
  EXPECT_EQ(Errors()[0], Netlib::kUdtLinkClosed);
  Step(2);
  EXPECT_EQ(Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MsgrTransportUdt, MsgrTransportRelayTest, ::testing::Values(Link::Udt), MsgrNetTest::LinkName);

}  // namespace
