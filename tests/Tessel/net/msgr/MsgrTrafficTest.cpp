#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <memory>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "KeepingTrafficLink.h"
#include "RecordingNet.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/msgr/LiveRecvTracker.h"
#include "Tessel/net/msgr/LiveSendTracker.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrTraffic.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using MSGR::MsgrData;
using MSGR::MsgrHeader;
using Netlib::SocketAddress;
using Netlib::TaskEngine;

const SocketAddress kServer(0x7F000001, 7000);
const SocketAddress kPeer(0x7F000001, 7001);
const SocketAddress kStranger(0x7F000001, 7999);
constexpr int kServerId = 10000;

// One side of the traffic on a recording transport, online, with everything delivered and reported
// kept.
struct Side {
  explicit Side(int user) {
    traffic.SetTransport(net);
    traffic.SetUserId(user);
    traffic.SetServer(kServer);
  }
  std::vector<boost::shared_ptr<SmartData::IData>> Events() { return link.Records(); }
  template <class R>
  std::vector<const R*> EventsOf() {
    std::vector<const R*> out;
    for (auto& e : Events()) {
      if (auto* r = dynamic_cast<const R*>(e.get())) out.push_back(r);
    }
    return out;
  }

  KeepingTrafficLink link;
  boost::shared_ptr<RecordingNet> net = boost::make_shared<RecordingNet>();
  MsgrTraffic traffic{link};
};

Bytes Wire(MsgrData& record) {
  Bytes out(40 + record.GetSize());
  EXPECT_TRUE(MSGR::SaveData(record, out.data(), out.size()));
  return out;
}

// A record as it arrives: kind 4 (or another kind) from `sender`, with the transport's sequence.
Bytes Incoming(MsgrData& record, uint16_t kind, int sender, int target, uint32_t sequence) {
  FillMsgrHeader(kind, sender, target, &record);
  Bytes out = Wire(record);
  MsgrHeader h = MSGR::ReadMsgrHeader(out.data());
  h.sequence = sequence;
  MSGR::WriteMsgrHeader(h, out.data());
  return out;
}

// The acknowledgement a peer sends for a datagram it got.
Bytes AckOf(const RecordingNet::Sent& sent, int acker) {
  MsgrHeader h = sent.Header();
  h.kind = MSGR::kMsgrAck;
  h.length = 40;
  h.sequence = static_cast<uint32_t>(sent.id);
  h.target = h.sender;
  h.sender = acker;
  Bytes out(40);
  MSGR::WriteMsgrHeader(h, out.data());
  return out;
}

void Deliver(Side& side, const SocketAddress& from, const Bytes& bytes) {
  side.traffic.OnReceive(from, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// A record whose body is `bodyBytes` long: a number and a blob of the rest.
MSGR::BinaryDataT<MsgrData> RecordOfBody(size_t bodyBytes) {
  MSGR::BinaryDataT<MsgrData> record;
  record.value1 = 7;
  record.data.resize(bodyBytes - 8);
  for (size_t i = 0; i < record.data.size(); ++i) record.data[i] = static_cast<uint8_t>(i * 7);
  EXPECT_EQ(record.GetSize(), static_cast<int>(bodyBytes));
  return record;
}

class MsgrTrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskEngine::Instance().Start(2);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return TaskEngine::Instance().Ticks() > ticks_; }));
    ticks_ = TaskEngine::Instance().Ticks();
  }
  void TearDown() override { TaskEngine::Instance().Stop(); }
  // Lets the engine's timer make `n` more one-second passes.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(TestEnv::WaitFor([&] { return clock_.TimedWaiters() >= 1; }));
      clock_.Advance(1000);
      ++ticks_;
      ASSERT_TRUE(TestEnv::WaitFor([&] { return TaskEngine::Instance().Ticks() >= ticks_; }));
    }
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  LONG ticks_ = TaskEngine::Instance().Ticks();
  Side a_{1};
  Side b_{2};
};

TEST_F(MsgrTrafficTest, WithoutTransportNothingIsSent) {
  a_.traffic.SetTransport(nullptr);
  MSGR::KeepT<MsgrData> keep;
  EXPECT_EQ(a_.traffic.SendToServer(kServerId, keep), 0);
  a_.traffic.SendAck(kServer, MSGR::HeaderOf(keep));
  EXPECT_TRUE(a_.net->SentSoFar().empty());
}

TEST_F(MsgrTrafficTest, SendToServerStampsAReliableDatagramFromThisUser) {
  MSGR::OfflineT<MsgrData> offline;
  offline.user = 1;
  const int id = a_.traffic.SendToServer(kServerId, offline);
  const auto sent = a_.net->SentSoFar();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(id, sent[0].id);
  EXPECT_EQ(sent[0].to, kServer);
  const MsgrHeader h = sent[0].Header();
  EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrReliable);
  EXPECT_EQ(Unpacked(h.sender), 1);
  EXPECT_EQ(Unpacked(h.target), kServerId);
  EXPECT_EQ(Unpacked(h.type), 7003);
  EXPECT_EQ(Unpacked(h.length), 44u);
  EXPECT_EQ(Unpacked(h.address), kServer.NetAddress());
  EXPECT_EQ(a_.traffic.Unacknowledged(), 1u);
}

TEST_F(MsgrTrafficTest, OnlyBodiesAboveTheChunkSizeGoThroughASendTracker) {
  auto whole = RecordOfBody(1024);
  const int first = a_.traffic.SendToServer(2, whole);
  ASSERT_EQ(a_.net->SentSoFar().size(), 1u);
  EXPECT_EQ(a_.net->SentSoFar()[0].id, first);
  EXPECT_EQ(a_.net->SentSoFar()[0].bytes.size(), 1064u);
  EXPECT_EQ(Unpacked(a_.net->SentSoFar()[0].Header().transfer_id), 0u);

  auto large = RecordOfBody(1025);
  const int tracker = a_.traffic.SendToServer(2, large);
  const auto sent = a_.net->SentSoFar();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(tracker, sent[1].id);
  EXPECT_EQ(Unpacked(sent[1].Header().transfer_id), static_cast<uint32_t>(tracker));
  EXPECT_EQ(Unpacked(sent[1].Header().transfer_total), 1065u);
  EXPECT_EQ(Unpacked(sent[1].Header().transfer_end), 1024u);
  EXPECT_EQ(Unpacked(sent[1].Header().kind), MSGR::kMsgrReliable);
}

// 2088 bytes serialised: pieces of 1024, 1024 and 40, each only after the acknowledgement of the
// one before, reassembled once by the receiver.
TEST_F(MsgrTrafficTest, ALargeRecordTravelsInPiecesEachAfterTheLastOneIsAcknowledged) {
  auto record = RecordOfBody(2048);
  const int tracker = a_.traffic.SendToServer(2, record);
  const Bytes whole = Wire(record);
  ASSERT_EQ(whole.size(), 2088u);

  const uint32_t ends[] = {1024, 2048, 2088};
  uint32_t sequence = 500;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto sent = a_.net->SentSoFar();
    ASSERT_EQ(sent.size(), i + 1) << "one piece in flight at a time";
    const RecordingNet::Sent& piece = sent.back();
    const MsgrHeader h = piece.Header();
    const uint32_t begin = i == 0 ? 0 : ends[i - 1];
    EXPECT_EQ(Unpacked(h.transfer_id), static_cast<uint32_t>(tracker));
    EXPECT_EQ(Unpacked(h.transfer_total), 2088u);
    EXPECT_EQ(Unpacked(h.transfer_end), ends[i]);
    EXPECT_EQ(Unpacked(h.length), ends[i] - begin + 40);
    EXPECT_EQ(Bytes(piece.bytes.begin() + 40, piece.bytes.end()), Bytes(whole.begin() + begin, whole.begin() + ends[i]));

    // The receiver gets the piece as the transport would hand it over: kind 4 with a sequence.
    Bytes arriving = piece.bytes;
    MsgrHeader in = h;
    in.kind = MSGR::kMsgrAcked;
    in.sequence = ++sequence;
    MSGR::WriteMsgrHeader(in, arriving.data());
    Deliver(b_, kPeer, arriving);
    EXPECT_EQ(b_.EventsOf<MSGR::BinaryDataT<MsgrData>>().size(), i == 2 ? 1u : 0u);

    Bytes stale = AckOf(piece, kServerId);
    MsgrHeader staleHeader = MSGR::ReadMsgrHeader(stale.data());
    staleHeader.transfer_end = begin;  // echoes an end the tracker is past
    MSGR::WriteMsgrHeader(staleHeader, stale.data());
    Deliver(a_, kServer, AckOf(piece, kServerId));
  }
  EXPECT_EQ(a_.net->SentSoFar().size(), 3u);
  EXPECT_EQ(a_.traffic.SendTrackers().Size(), 0u);
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 0u);

  const auto records = b_.EventsOf<MSGR::BinaryDataT<MsgrData>>();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->data, record.data);
  EXPECT_EQ(records[0]->from_mark, 0xFFFFFFFFu);
  EXPECT_EQ(records[0]->from_port, kPeer.NetPort());
  EXPECT_EQ(b_.net->SentSoFar().size(), 3u);  // each piece acknowledged
}

TEST_F(MsgrTrafficTest, AnAcknowledgementThatDoesNotMatchTheSentLengthLeavesTheTrackerAlone) {
  auto record = RecordOfBody(2048);
  a_.traffic.SendToServer(2, record);
  const RecordingNet::Sent first = a_.net->SentSoFar()[0];
  Bytes ack = AckOf(first, kServerId);
  MsgrHeader h = MSGR::ReadMsgrHeader(ack.data());
  h.transfer_end = 2048;
  MSGR::WriteMsgrHeader(h, ack.data());
  Deliver(a_, kServer, ack);
  EXPECT_EQ(a_.net->SentSoFar().size(), 1u);
  EXPECT_EQ(a_.traffic.SendTrackers().Size(), 1u);
}

TEST_F(MsgrTrafficTest, OnlyTheAddressTheDatagramWentToCanAcknowledgeIt) {
  MSGR::KeepT<MsgrData> keep;
  a_.traffic.SendToServer(kServerId, keep);
  const RecordingNet::Sent sent = a_.net->SentSoFar()[0];

  Deliver(a_, kStranger, AckOf(sent, kServerId));
  EXPECT_FALSE(sent.task->IsCancelled());
  EXPECT_TRUE(a_.EventsOf<MSGR::SendAckT<MsgrData>>().empty());

  Deliver(a_, kServer, AckOf(sent, kServerId));
  EXPECT_TRUE(sent.task->IsCancelled());
  const auto acks = a_.EventsOf<MSGR::SendAckT<MsgrData>>();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*acks[0]).sequence), static_cast<uint32_t>(sent.id));
  EXPECT_EQ(acks[0]->from_ip, kServer.NetAddress());

  Deliver(a_, kServer, AckOf(sent, kServerId));  // a repeated acknowledgement
  EXPECT_EQ(a_.EventsOf<MSGR::SendAckT<MsgrData>>().size(), 1u);
  EXPECT_EQ(a_.traffic.Unacknowledged(), 0u);
}

TEST_F(MsgrTrafficTest, ARepeatedDataDatagramIsAcknowledgedEachTimeAndDeliveredOnceWithinTheWindow) {
  MSGR::OfflineT<MsgrData> offline;
  offline.user = 9;
  const Bytes datagram = Incoming(offline, MSGR::kMsgrAcked, 9, 2, 77);
  Deliver(b_, kPeer, datagram);
  Deliver(b_, kPeer, datagram);
  EXPECT_EQ(b_.EventsOf<MSGR::OfflineT<MsgrData>>().size(), 1u);
  const auto acks = b_.net->SentSoFar();
  ASSERT_EQ(acks.size(), 2u);
  for (const auto& ack : acks) {
    const MsgrHeader h = ack.Header();
    EXPECT_EQ(ack.to, kPeer);
    EXPECT_EQ(ack.bytes.size(), 40u);
    EXPECT_EQ(Unpacked(h.magic), MSGR::kMsgrMagic);
    EXPECT_EQ(Unpacked(h.length), 40u);
    EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrAck);
    EXPECT_EQ(Unpacked(h.sequence), 77u);
    EXPECT_EQ(Unpacked(h.sender), 2);
    EXPECT_EQ(Unpacked(h.target), 9);
    EXPECT_EQ(Unpacked(h.type), 7003);
    EXPECT_EQ(Unpacked(h.address), kPeer.NetAddress());
    EXPECT_EQ(Unpacked(h.port), kPeer.NetPort());
  }

  clock_.Advance(181 * 1000);
  b_.traffic.Prune();
  Deliver(b_, kPeer, datagram);
  EXPECT_EQ(b_.EventsOf<MSGR::OfflineT<MsgrData>>().size(), 2u);
}

// A restarted server numbers its datagrams from the start again: within the window a sequence
// already seen carries another record, which must not be lost, while its own re-sends still are
// dropped and the window of the pair starts again from the new record.
TEST_F(MsgrTrafficTest, ASenderRestartedWithinTheWindowIsHeardAndItsResendsAreStillDropped) {
  MSGR::OfflineT<MsgrData> before;
  before.user = 9;
  const Bytes beforeRestart = Incoming(before, MSGR::kMsgrAcked, kServerId, 2, 3);
  MSGR::OfflineT<MsgrData> after;
  after.user = 12;
  const Bytes afterRestart = Incoming(after, MSGR::kMsgrAcked, kServerId, 2, 3);
  const auto delivered = [&] {
    std::vector<int> users;
    for (const auto* r : b_.EventsOf<MSGR::OfflineT<MsgrData>>()) users.push_back(r->user);
    return users;
  };

  Deliver(b_, kServer, beforeRestart);
  clock_.Advance(60 * 1000);
  b_.traffic.Prune();
  Deliver(b_, kServer, afterRestart);
  Deliver(b_, kServer, afterRestart);  // its re-send
  EXPECT_EQ(delivered(), (std::vector<int>{9, 12}));
  EXPECT_EQ(b_.net->SentSoFar().size(), 3u);  // every one acknowledged

  clock_.Advance(150 * 1000);  // 210 s after the first record, 150 s after the second
  b_.traffic.Prune();
  Deliver(b_, kServer, afterRestart);
  EXPECT_EQ(delivered(), (std::vector<int>{9, 12}));
  clock_.Advance(31 * 1000);
  b_.traffic.Prune();
  Deliver(b_, kServer, afterRestart);
  EXPECT_EQ(delivered(), (std::vector<int>{9, 12, 12}));

  // Without the bytes (the core's own question) a pair seen is a repeat, as before.
  EXPECT_TRUE(b_.traffic.IsRepeatedMessage(kServerId, 3));
  EXPECT_FALSE(b_.traffic.IsRepeatedMessage(kServerId, 4));
  EXPECT_TRUE(b_.traffic.IsRepeatedMessage(kServerId, 4, MsgrTraffic::Fingerprint("x", 1)));
}

TEST_F(MsgrTrafficTest, WhatTheReceivePathDoesWithEachKindOfDatagram) {
  MSGR::KeepT<MsgrData> keep;
  const Bytes acked = Incoming(keep, MSGR::kMsgrAcked, 9, 2, 5);
  Deliver(b_, kPeer, Bytes(acked.begin(), acked.begin() + 39));
  EXPECT_TRUE(b_.net->SentSoFar().empty());
  EXPECT_TRUE(b_.Events().empty());

  Deliver(b_, kPeer, acked);  // exactly the header
  EXPECT_EQ(b_.net->SentSoFar().size(), 1u);
  EXPECT_EQ(b_.EventsOf<MSGR::KeepT<MsgrData>>().size(), 1u);
  EXPECT_TRUE(b_.traffic.IsRepeatedMessage(9, 5));

  for (uint16_t kind : {MSGR::kMsgrPlain, MSGR::kMsgrAnnounce}) {
    MSGR::MulticastT<MsgrData> hello;
    const Bytes plain = Incoming(hello, kind, 9, 0, 6);
    Deliver(b_, kPeer, plain);
    Deliver(b_, kPeer, plain);
  }
  EXPECT_EQ(b_.EventsOf<MSGR::MulticastT<MsgrData>>().size(), 4u);  // no filter, no acknowledgement
  EXPECT_EQ(b_.net->SentSoFar().size(), 1u);

  MSGR::KeepT<MsgrData> unknown;
  Bytes foreign = Incoming(unknown, MSGR::kMsgrAcked, 9, 2, 8);
  MsgrHeader h = MSGR::ReadMsgrHeader(foreign.data());
  h.type = 7401;
  MSGR::WriteMsgrHeader(h, foreign.data());
  const size_t before = b_.Events().size();
  Deliver(b_, kPeer, foreign);
  EXPECT_EQ(b_.net->SentSoFar().size(), 2u);  // acknowledged, then dropped
  EXPECT_EQ(b_.Events().size(), before);
}

// The first piece of a chunked transfer, announcing `total` bytes.
Bytes FirstPiece(uint32_t transfer, uint32_t total, uint32_t sequence) {
  MSGR::KeepT<MsgrData> keep;
  Bytes out = Incoming(keep, MSGR::kMsgrAcked, 9, 2, sequence);
  out.resize(40 + 1024, 0x61);
  MsgrHeader h = MSGR::ReadMsgrHeader(out.data());
  h.length = 1064;
  h.transfer_id = transfer;
  h.transfer_total = total;
  h.transfer_end = 1024;
  MSGR::WriteMsgrHeader(h, out.data());
  return out;
}

TEST_F(MsgrTrafficTest, ATransferAnnouncingMoreThanTheLimitIsRefused) {
  Deliver(b_, kPeer, FirstPiece(40, 64u * 1024 * 1024, 1));
  EXPECT_EQ(b_.net->SentSoFar().size(), 1u);  // still acknowledged
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 0u);

  b_.traffic.SetTransferLimit(2048);
  Deliver(b_, kPeer, FirstPiece(41, 2049, 2));
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 0u);
  Deliver(b_, kPeer, FirstPiece(42, 2048, 3));
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 1u);
}

// The pieces of a whole serialised record as the transport hands them over: kind 4, sequences
// from `sequence` on.
std::vector<Bytes> PiecesOf(const Bytes& whole, uint32_t transfer, uint32_t sequence) {
  std::vector<Bytes> pieces;
  for (uint32_t begin = 0; begin < whole.size(); begin += 1024) {
    const uint32_t end = std::min<uint32_t>(begin + 1024, static_cast<uint32_t>(whole.size()));
    MsgrHeader h = MSGR::ReadMsgrHeader(whole.data());
    h.kind = MSGR::kMsgrAcked;
    h.sequence = sequence++;
    h.length = end - begin + 40;
    h.transfer_id = transfer;
    h.transfer_total = static_cast<uint32_t>(whole.size());
    h.transfer_end = end;
    Bytes piece(40);
    MSGR::WriteMsgrHeader(h, piece.data());
    piece.insert(piece.end(), whole.begin() + begin, whole.begin() + end);
    pieces.push_back(piece);
  }
  return pieces;
}

// The receive threads hand pieces on in any order: each is taken at its own offset, whichever
// comes first opens the transfer, and the record is whole once every piece is in.
TEST_F(MsgrTrafficTest, PiecesAreTakenAtTheirOffsetsInAnyOrder) {
  auto record = RecordOfBody(2960);
  FillMsgrHeader(MSGR::kMsgrReliable, 9, 2, &record);
  const std::vector<Bytes> pieces = PiecesOf(Wire(record), 50, 10);
  ASSERT_EQ(pieces.size(), 3u);
  for (size_t index : {2, 0, 1}) {
    EXPECT_TRUE(b_.EventsOf<MSGR::BinaryDataT<MsgrData>>().empty());
    Deliver(b_, kPeer, pieces[index]);
  }
  EXPECT_EQ(b_.net->SentSoFar().size(), 3u);  // each acknowledged
  const auto records = b_.EventsOf<MSGR::BinaryDataT<MsgrData>>();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->data, record.data);
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 0u);
}

TEST_F(MsgrTrafficTest, PiecesOffTheGridOrAnnouncingAnotherTotalAreDropped) {
  Deliver(b_, kPeer, FirstPiece(51, 3000, 1));
  struct Case {
    const char* what;
    uint32_t end;
    uint32_t total;
  } cases[] = {{"off the chunk grid", 1500, 3000}, {"another total", 2048, 4000}};
  uint32_t sequence = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes piece = FirstPiece(51, c.total, ++sequence);
    MsgrHeader h = MSGR::ReadMsgrHeader(piece.data());
    h.transfer_end = c.end;
    MSGR::WriteMsgrHeader(h, piece.data());
    Deliver(b_, kPeer, piece);
    EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 1u);
  }
  EXPECT_TRUE(b_.Events().empty());
}

TEST_F(MsgrTrafficTest, APieceBeyondTheAnnouncedTotalEndsTheTransfer) {
  Deliver(b_, kPeer, FirstPiece(60, 1500, 1));
  Bytes over = FirstPiece(60, 1500, 2);
  MsgrHeader h = MSGR::ReadMsgrHeader(over.data());
  h.transfer_end = 2048;
  MSGR::WriteMsgrHeader(h, over.data());
  Deliver(b_, kPeer, over);
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 0u);
  EXPECT_TRUE(b_.Events().empty());
}

TEST_F(MsgrTrafficTest, IdleTrackersGiveUpAfterTheirTicks) {
  auto record = RecordOfBody(2048);
  a_.traffic.SendToServer(2, record);
  Deliver(b_, kPeer, FirstPiece(70, 3000, 1));
  ASSERT_EQ(a_.traffic.SendTrackers().Size(), 1u);
  ASSERT_EQ(b_.traffic.RecvTrackers().Size(), 1u);

  // Ten ticks of 8 seconds without progress for the sender, eleven for the receiver.
  Step(10 * 8 - 1);
  EXPECT_EQ(a_.traffic.SendTrackers().Size(), 1u);
  Step(1);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return a_.traffic.SendTrackers().Size() == 0; }));
  Step(7);
  EXPECT_EQ(b_.traffic.RecvTrackers().Size(), 1u);
  Step(1);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return b_.traffic.RecvTrackers().Size() == 0; }));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return a_.traffic.RefCount() == 0 && b_.traffic.RefCount() == 0; }));
}

// A transfer whose peer stops answering half-way fails where its sender can see it: the time-out
// of the id SendData returned, once, when the tracker's idle ticks run out.
using ChunkedTransferStall = MsgrTrafficTest;

TEST_F(ChunkedTransferStall, ATransferWhosePeerGoesSilentIsReportedAsFailed) {
  auto record = RecordOfBody(4096);
  const int id = a_.traffic.SendToServer(2, record);
  Deliver(a_, kServer, AckOf(a_.net->SentSoFar()[0], kServerId));
  ASSERT_EQ(a_.net->SentSoFar().size(), 2u);  // the second piece is out, and nothing answers

  Step(10 * 8 - 1);
  EXPECT_TRUE(a_.link.Timeouts().empty());
  Step(1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !a_.link.Timeouts().empty(); }));
  const auto timeouts = a_.link.Timeouts();
  ASSERT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(timeouts[0], id);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return a_.traffic.SendTrackers().Size() == 0; }));
  Step(8);
  EXPECT_EQ(a_.link.Timeouts().size(), 1u);
  EXPECT_EQ(a_.net->SentSoFar().size(), 2u);
}

// A transfer that went through is never reported as failed afterwards.
TEST_F(ChunkedTransferStall, ACompletedTransferIsNotReported) {
  auto record = RecordOfBody(2048);
  a_.traffic.SendToServer(2, record);
  for (size_t i = 0; i < 3; ++i) Deliver(a_, kServer, AckOf(a_.net->SentSoFar()[i], kServerId));
  EXPECT_EQ(a_.traffic.SendTrackers().Size(), 0u);
  Step(10 * 8);
  EXPECT_TRUE(a_.link.Timeouts().empty());
}

TEST_F(MsgrTrafficTest, TrackersStopOnceTheClientIsNoLongerOnline) {
  auto record = RecordOfBody(2048);
  a_.traffic.SendToServer(2, record);
  const RecordingNet::Sent first = a_.net->SentSoFar()[0];
  a_.link.online = false;
  Deliver(a_, kServer, AckOf(first, kServerId));
  EXPECT_EQ(a_.net->SentSoFar().size(), 1u);
  Step(8);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return a_.traffic.RefCount() == 1; }));  // the registry's hold
  a_.traffic.SetTransport(nullptr);  // offline
  EXPECT_EQ(a_.traffic.SendTrackers().Size(), 0u);
  EXPECT_EQ(a_.traffic.RefCount(), 0);
}

TEST_F(MsgrTrafficTest, TransportFailuresAreReportedToTheLink) {
  MSGR::KeepT<MsgrData> keep;
  const int id = a_.traffic.SendToServer(kServerId, keep);
  a_.traffic.OnTransportTimeout(id);
  a_.traffic.OnTransportError(10054);
  EXPECT_EQ(a_.traffic.Unacknowledged(), 0u);
  const auto timeouts = a_.link.Timeouts();
  ASSERT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(timeouts[0], id);
  const auto errors = a_.link.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], 10054);
  EXPECT_TRUE(a_.Events().empty());
}

}  // namespace
