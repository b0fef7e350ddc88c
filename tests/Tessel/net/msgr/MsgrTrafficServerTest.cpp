#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "TrafficClient.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrNetFixture.h"
#include "Tessel/net/msgr/MsgrTraffic.h"
#include "support/TestSupport.h"

namespace {

using MSGR::MsgrData;
using MSGR::MsgrHeader;
using MsgrNetTest::Link;
using Netlib::SocketAddress;
using TestServers::MessengerServer;
using Bytes = std::vector<uint8_t>;

using Client = TrafficClient;

class MsgrTrafficOverServer : public ::testing::TestWithParam<Link>, public MsgrNetTest::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(a_.Attached());
    ASSERT_TRUE(b_.Attached());
  }
  void TearDown() override {
    const auto moving = [this](const std::function<void()>& f) { WhileAdvancing(f); };
    a_.Close(moving);
    b_.Close(moving);
  }

  // Presence, so that the server knows where the user is.
  void Announce(Client& client, int user) {
    client.Announce(server_.Id());
    SocketAddress at;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Endpoint(user, at); }));
  }
  // The datagrams user 1 sent to the server, acknowledgements left out, of `type`.
  std::vector<MessengerServer::Datagram> FromA(uint16_t type) {
    std::vector<MessengerServer::Datagram> out;
    for (auto& d : server_.Received()) {
      const MsgrHeader h = d.Header();
      if (h.sender == 1 && h.kind != MSGR::kMsgrAck && h.type == type) out.push_back(d);
    }
    return out;
  }
  // A plain Keep: sent after another datagram, its arrival at the client tells that the one
  // before it has been taken up too.
  Bytes Marker() {
    MSGR::KeepT<MsgrData> keep;
    FillMsgrHeader(MSGR::kMsgrPlain, server_.Id(), 1, &keep);
    Bytes out(40);
    MSGR::SaveData(keep, out.data(), out.size());
    return out;
  }
  bool MarkersAt(Client& client, size_t n) {
    return TestEnv::WaitFor([&] { return client.EventsOf<MSGR::KeepT<MsgrData>>().size() == n; });
  }
  Bytes Ack(uint32_t sequence) {
    MsgrHeader h{};
    h.magic = MSGR::kMsgrMagic;
    h.length = 40;
    h.kind = MSGR::kMsgrAck;
    h.sequence = sequence;
    h.sender = server_.Id();
    h.target = 1;
    h.type = 7004;
    Bytes out(40);
    MSGR::WriteMsgrHeader(h, out.data());
    return out;
  }

  MessengerServer server_;
  Client a_{1, GetParam(), server_};
  Client b_{2, GetParam(), server_};
};

TEST_P(MsgrTrafficOverServer, AReliableRecordLeavesAsKindFourUnderTheSequenceTheSendReturned) {
  MSGR::KeepT<MsgrData> keep;
  const int sequence = a_.Traffic().SendToServer(server_.Id(), keep);
  ASSERT_GT(sequence, 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return a_.EventsOf<MSGR::SendAckT<MsgrData>>().size() == 1; }));
  const auto sent = FromA(7004);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Unpacked(sent[0].Header().kind), MSGR::kMsgrAcked);
  EXPECT_EQ(Unpacked(sent[0].Header().sequence), static_cast<uint32_t>(sequence));
  const auto ack = a_.EventsOf<MSGR::SendAckT<MsgrData>>()[0];
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*ack).sequence), static_cast<uint32_t>(sequence));
  EXPECT_EQ(ack->from_port, server_.UdpAddress().NetPort());
}

TEST_P(MsgrTrafficOverServer, AnUnacknowledgedRecordIsSentExactlyThreeTimesThenTimesOutOnce) {
  server_.SetDropAcks(true);
  MSGR::KeepT<MsgrData> keep;
  const int sequence = a_.Traffic().SendToServer(server_.Id(), keep);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromA(7004).size() == 1; }));
  ASSERT_TRUE(MsgrNetTest::WaitTransmitted(sequence, 1));
  Step(15);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromA(7004).size() == 2; }));
  ASSERT_TRUE(MsgrNetTest::WaitTransmitted(sequence, 2));
  Step(15);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return a_.Timeouts().size() == 1; }));
  EXPECT_EQ(a_.Timeouts()[0], sequence);
  Step(45);
  EXPECT_EQ(FromA(7004).size(), 3u);
  EXPECT_EQ(a_.Timeouts().size(), 1u);

  server_.SendRaw(server_.Received()[0].peer, Ack(static_cast<uint32_t>(sequence)));  // too late
  server_.SendRaw(server_.Received()[0].peer, Marker());
  ASSERT_TRUE(MarkersAt(a_, 1));
  EXPECT_TRUE(a_.EventsOf<MSGR::SendAckT<MsgrData>>().empty());
}

TEST_P(MsgrTrafficOverServer, AnAcknowledgementBeforeTheSecondTransmissionStopsIt) {
  MSGR::KeepT<MsgrData> keep;
  a_.Traffic().SendToServer(server_.Id(), keep);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return a_.EventsOf<MSGR::SendAckT<MsgrData>>().size() == 1; }));
  Step(46);
  EXPECT_EQ(FromA(7004).size(), 1u);
  EXPECT_TRUE(a_.Timeouts().empty());
}

TEST_P(MsgrTrafficOverServer, ALargeRecordGoesInPiecesEachAfterTheLastIsAcknowledgedAndArrivesOnce) {
  Announce(a_, 1);
  Announce(b_, 2);
  MSGR::BinaryDataT<MsgrData> record;
  record.value1 = 3;
  record.data.resize(2040);
  for (size_t i = 0; i < record.data.size(); ++i) record.data[i] = static_cast<uint8_t>(i * 13);
  ASSERT_EQ(record.GetSize(), 2048);

  server_.SetDropAcks(true);
  a_.Traffic().SendToServer(2, record);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromA(7029).size() == 1; }));
  ASSERT_TRUE(MsgrNetTest::WaitTransmitted(static_cast<LONG>(Unpacked(FromA(7029)[0].Header().sequence)), 1));
  Step(14);
  EXPECT_EQ(FromA(7029).size(), 1u) << "no second piece before the first is acknowledged";
  server_.SetDropAcks(false);
  Step(1);  // the first piece again, acknowledged this time; the others follow
  ASSERT_TRUE(TestEnv::WaitFor([&] { return b_.EventsOf<MSGR::BinaryDataT<MsgrData>>().size() == 1; }));

  const auto pieces = FromA(7029);
  ASSERT_EQ(pieces.size(), 4u);
  const uint32_t lengths[] = {1064, 1064, 1064, 80};
  const uint32_t ends[] = {1024, 1024, 2048, 2088};
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i].bytes.size(), lengths[i]);
    EXPECT_EQ(Unpacked(pieces[i].Header().transfer_end), ends[i]);
    EXPECT_EQ(Unpacked(pieces[i].Header().transfer_total), 2088u);
  }
  EXPECT_EQ(Unpacked(pieces[0].Header().sequence), Unpacked(pieces[1].Header().sequence));  // a re-send, not a new piece
  const auto delivered = b_.EventsOf<MSGR::BinaryDataT<MsgrData>>();
  EXPECT_EQ(delivered[0]->data, record.data);
  EXPECT_EQ(delivered[0]->value1, 3);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*delivered[0]).sender), 1);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*delivered[0]).target), 2);
  Step(1);
  EXPECT_EQ(b_.EventsOf<MSGR::BinaryDataT<MsgrData>>().size(), 1u);
  EXPECT_EQ(b_.Traffic().RecvTrackers().Size(), 0u);
  // The server acknowledges the last piece as it forwards it: the acknowledgement may reach the
  // sender only after the receiver has the record.
  EXPECT_TRUE(TestEnv::WaitFor([&] { return a_.Traffic().SendTrackers().Size() == 0; }))
      << "the last piece's acknowledgement ends the send";
}

TEST_P(MsgrTrafficOverServer, ADuplicateDataDatagramIsAcknowledgedTwiceAndDeliveredOnce) {
  Announce(a_, 1);
  SocketAddress at;
  ASSERT_TRUE(server_.Endpoint(1, at));
  MSGR::OfflineT<MsgrData> offline;
  offline.user = 5;
  FillMsgrHeader(MSGR::kMsgrAcked, 5, 1, &offline);
  MsgrHeader h = MSGR::HeaderOf(offline);
  h.sequence = 4242;
  MSGR::WriteMsgrHeader(h, offline.header);
  Bytes wire(44);
  ASSERT_TRUE(MSGR::SaveData(offline, wire.data(), wire.size()));
  server_.SendRaw(at, wire);
  server_.SendRaw(at, wire);

  auto acksOf4242 = [&] {
    size_t n = 0;
    for (auto& d : server_.Acks()) n += d.Header().sequence == 4242 && d.Header().sender == 1;
    return n;
  };
  ASSERT_TRUE(TestEnv::WaitFor([&] { return acksOf4242() == 2; }));
  EXPECT_EQ(a_.EventsOf<MSGR::OfflineT<MsgrData>>().size(), 1u);
  EXPECT_EQ(a_.EventsOf<MSGR::OfflineT<MsgrData>>()[0]->user, 5);
}

TEST_P(MsgrTrafficOverServer, AnAcknowledgementFromAnotherAddressCancelsNothing) {
  server_.SetDropAcks(true);
  MSGR::KeepT<MsgrData> keep;
  const int sequence = a_.Traffic().SendToServer(server_.Id(), keep);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromA(7004).size() == 1; }));
  const SocketAddress client = server_.Received()[0].peer;

  server_.SendRawFromOther(client, Ack(static_cast<uint32_t>(sequence)));
  server_.SendRawFromOther(client, Marker());
  ASSERT_TRUE(MarkersAt(a_, 1));
  ASSERT_TRUE(MsgrNetTest::WaitTransmitted(sequence, 1));
  Step(15);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromA(7004).size() == 2; })) << "still re-sent";
  EXPECT_TRUE(a_.EventsOf<MSGR::SendAckT<MsgrData>>().empty());

  server_.SendRaw(client, Ack(static_cast<uint32_t>(sequence)));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return a_.EventsOf<MSGR::SendAckT<MsgrData>>().size() == 1; }));
  Step(30);
  EXPECT_EQ(FromA(7004).size(), 2u);
  EXPECT_TRUE(a_.Timeouts().empty());
}

INSTANTIATE_TEST_SUITE_P(MsgrTraffic, MsgrTrafficOverServer, ::testing::Values(Link::Udp, Link::Udt),
                         MsgrNetTest::LinkName);

}  // namespace
