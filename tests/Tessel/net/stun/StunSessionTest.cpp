#include <gtest/gtest.h>

#include "Tessel/net/stun/StunSessionHarness.h"
#include "Tessel/db/RecordedLog.h"

namespace {

using namespace StunHarness;
using STUN::STUN_CLOSE;
using STUN::STUN_HOLE;
using STUN::STUN_JOIN;
using STUN::STUN_SHAKE;
using STUN::STUN_SHAKEACK;

using StunClientSession = SessionTest;

TEST_F(StunClientSession, JoinFillsTheOwnSlotOfTheRoleAndNamesThePeerInTheOther) {
  for (int role : {1, 2}) {
    SCOPED_TRACE(role);
    states.clear();
    Make(role).Join(Ep(192, 168, 1, 5, 40000), server, kSession, 0);
    const std::vector<Sent> sent = link.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, server);
    ASSERT_EQ(sent[0].bytes.size(), 58u);
    const StunHeader h = sent[0].Header();
    EXPECT_EQ(h.mode, STUN::kModeReliable);  // the send task makes it 8
    EXPECT_EQ(h.type, 7806);
    EXPECT_EQ(h.sender, kOwn);
    EXPECT_EQ(h.receiver, 0);
    EXPECT_EQ(h.session, kSession);
    STUN::JoinStunPair2 join;
    ASSERT_TRUE(STUN::LoadData(join, sent[0].bytes.data(), sent[0].bytes.size()));
    const Endpoint priv = Ep(192, 168, 1, 5, 40000);
    const int ownSlotId = role == 1 ? join.a_id : join.b_id;
    const int peerSlotId = role == 1 ? join.b_id : join.a_id;
    EXPECT_EQ(ownSlotId, kOwn);
    EXPECT_EQ(peerSlotId, kPeer);
    EXPECT_EQ(role == 1 ? join.a_private_ip : join.b_private_ip, priv.NetAddress());
    EXPECT_EQ(role == 1 ? join.a_private_port : join.b_private_port, priv.NetPort());
    EXPECT_EQ(role == 1 ? join.b_private_port : join.a_private_port, 0);
    EXPECT_EQ(join.a_public_ip | join.a_public_port | join.b_public_ip | join.b_public_port, 0u);
    EXPECT_EQ(states, (std::vector<StateChange>{{0, 1, 0}}));
  }
}

TEST_F(StunClientSession, UnansweredJoinEndsAfterTenSecondsOrItsThirdTransmission) {
  Joined();
  Tick(9);
  EXPECT_EQ(session_->State(), STUN_JOIN);
  Tick();
  EXPECT_EQ(states.back(), StateChange(1, 0, 2));

  states.clear();
  link.nextId = 900;
  Joined();
  EXPECT_FALSE(session_->OnSent({901, 0, 3, 3}));
  EXPECT_FALSE(session_->OnSent({900, 0, 2, 3}));
  EXPECT_EQ(session_->State(), STUN_JOIN);
  session_->OnSent({900, 0, 3, 3});
  EXPECT_EQ(states.back(), StateChange(1, 0, 2));
}

// The second member's join is answered at once: on loopback the answer can be handled before the
// thread that sent the join goes on.
TEST_F(StunClientSession, AnAnswerArrivingWhileTheJoinIsBeingSentIsTaken) {
  Make();
  bool answered = false;
  link.onSend = [&](const Sent& s) {
    if (answered || s.Header().type != STUN::JoinStunPair2::kType) return;
    answered = true;
    Answer(ownPublic, peerPublic, Endpoint{});
  };
  session_->Join(local, server, kSession, 0);
  ASSERT_TRUE(answered);
  EXPECT_EQ(session_->State(), STUN_SHAKE);
  EXPECT_EQ(states, (std::vector<StateChange>{{0, 1, 0}, {1, 2, 0}}));
}

TEST_F(StunClientSession, AnswerStartsShakeHandBurstsEveryThreeSecondsThenRelays) {
  Joined();
  Answer(ownPublic, peerPublic, Ep(10, 1, 1, 1, 50000));  // other translators: private unused
  EXPECT_EQ(states.back(), StateChange(1, 2, 0));
  EXPECT_EQ(session_->PeerAddress(), peerPublic);
  EXPECT_TRUE(link.Take().empty());

  Tick();
  std::vector<Sent> burst = link.Take();
  ASSERT_EQ(burst.size(), 10u);
  for (const Sent& s : burst) {
    EXPECT_EQ(s.to, peerPublic);
    EXPECT_EQ(s.bytes.size(), 26u);
    EXPECT_EQ(s.Header().type, 7802);
    EXPECT_EQ(s.Header().mode, STUN::kModePlain);
    EXPECT_EQ(s.Header().receiver, kPeer);
  }
  Tick(2);
  EXPECT_TRUE(link.Take().empty());
  Tick();
  EXPECT_EQ(link.Take(7802).size(), 10u);

  Tick(6);  // ten seconds in state 2
  EXPECT_EQ(states.back(), StateChange(2, 4, 0));
  EXPECT_EQ(session_->PeerAddress(), server);
  link.Take();
  Tick(16);
  EXPECT_TRUE(link.Take().empty());
  Tick();
  const std::vector<Sent> keep = link.Take();
  ASSERT_EQ(keep.size(), 1u);
  EXPECT_EQ(keep[0].to, server);
  EXPECT_EQ(keep[0].Header().type, 7804);
  EXPECT_EQ(keep[0].Header().receiver, kPeer);
}

TEST_F(StunClientSession, SamePublicAddressTriesThePeersLanAddressFirst) {
  Joined(Ep(192, 168, 1, 20, 0).NetAddress());
  Answer(Ep(203, 0, 113, 50, 61000), Ep(203, 0, 113, 50, 62000), Ep(0, 0, 0, 0, 50000));
  const std::vector<Sent> burst = link.Take();
  ASSERT_EQ(burst.size(), 10u);
  for (const Sent& s : burst) {
    EXPECT_EQ(s.to, Ep(192, 168, 1, 20, 50000));
    EXPECT_EQ(s.Header().type, 7803);
    EXPECT_EQ(s.Echo(), 2);
  }
  Tick(2);
  EXPECT_TRUE(link.Take().empty());
  Tick();
  const std::vector<Sent> shakes = link.Take();
  ASSERT_EQ(shakes.size(), 10u);
  EXPECT_EQ(shakes[0].to, Ep(203, 0, 113, 50, 62000));
}

TEST_F(StunClientSession, OlderPairAnswerShakesAtOnceAndKeepsTheState) {
  Joined(Ep(192, 168, 1, 20, 0).NetAddress());
  STUN::JoinStunPair answer;
  answer.a_id = kPeer;  // the peer in slot A this time
  answer.a_public_ip = peerPublic.NetAddress();
  answer.a_public_port = peerPublic.NetPort();
  answer.a_private_port = Ep(0, 0, 0, 0, 50000).NetPort();
  answer.b_id = kOwn;
  Receive(server, Wire(answer, STUN::kModePlain, 0, kOwn, kSession));
  EXPECT_EQ(session_->State(), STUN_JOIN);
  EXPECT_EQ(session_->PeerAddress(), peerPublic);
  const std::vector<Sent> lan = link.Take(7803);
  ASSERT_EQ(lan.size(), 10u);
  EXPECT_EQ(lan[0].to, Ep(192, 168, 1, 20, 50000));
  EXPECT_EQ(lan[0].Echo(), 2);
  const std::vector<Sent> shakes = link.Take(7802);
  ASSERT_EQ(shakes.size(), 10u);
  EXPECT_EQ(shakes[0].to, peerPublic);

  STUN::ShakeAck zero;
  Receive(Ep(192, 168, 1, 20, 50000), Wire(zero, STUN::kModePlain, kPeer, kOwn, kSession));
  EXPECT_EQ(states.back(), StateChange(1, 4, 0));
  EXPECT_EQ(session_->PeerAddress(), Ep(192, 168, 1, 20, 50000));
}

TEST_F(StunClientSession, KeepAlivesHoldTheLinkAndSilenceEndsItAfterNinetySeconds) {
  Connected();
  STUN::StunKeep keep;
  const Bytes wire = Wire(keep, STUN::kModePlain, kPeer, kOwn, kSession);
  for (int i = 0; i < 10; ++i) {
    Tick(17);
    Receive(peerPublic, wire);
  }
  EXPECT_EQ(session_->State(), STUN_HOLE);
  EXPECT_EQ(link.Take(7804).size(), 10u);

  Tick(90);
  EXPECT_EQ(session_->State(), STUN_HOLE);
  Tick();
  EXPECT_EQ(states, (std::vector<StateChange>{{4, 0, 2}}));
}

TEST_F(StunClientSession, DataBeforeTheLinkIsUpIsAcknowledgedButNotDelivered) {
  Joined();
  Answer(ownPublic, peerPublic, Endpoint{});
  STUN::DataPackage data;
  data.payload = {1, 2, 3, 4};
  const Bytes wire = Wire(data, STUN::kModeAcked, kPeer, kOwn, kSession, 4321);
  Receive(peerPublic, wire);
  EXPECT_TRUE(delivered.empty());
  std::vector<Sent> acks = link.Take();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].to, peerPublic);
  ASSERT_EQ(acks[0].bytes.size(), 26u);
  const StunHeader ack = acks[0].Header();
  EXPECT_EQ(ack.mode, STUN::kModeAck);
  EXPECT_EQ(ack.sequence, 4321u);
  EXPECT_EQ(ack.sender, kOwn);
  EXPECT_EQ(ack.receiver, kPeer);
  EXPECT_EQ(ack.type, 7805);

  STUN::ShakeAck zero;
  Receive(peerPublic, Wire(zero, STUN::kModePlain, kPeer, kOwn, kSession));
  ASSERT_EQ(session_->State(), STUN_HOLE);
  Receive(peerPublic, wire);
  Receive(server, Wire(data, STUN::kModePlain, kPeer, kOwn, kSession));  // relayed
  EXPECT_EQ(delivered, (std::vector<Bytes>{data.payload, data.payload}));
}

TEST_F(StunClientSession, SendDataBuildsTheDatagramAndReportsItsFateOnlyWhenConnected) {
  Joined();
  const uint8_t payload[3] = {7, 8, 9};
  const int id = session_->SendData(payload, 3, STUN::kModeReliable);
  std::vector<Sent> sent = link.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, id);
  EXPECT_EQ(sent[0].to, Endpoint{});  // no peer address yet
  EXPECT_EQ(sent[0].bytes, (Bytes{0x4E, 0x53, 29, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xE9, 0x03, 0, 0, 0xD2, 0x07, 0, 0,
                                  0x7D, 0x1E, 77, 0, 0, 0, 7, 8, 9}));
  EXPECT_FALSE(session_->OnSent({id, 10065, 1, 1}));
  EXPECT_FALSE(session_->OnSent({id, 0, 3, 3}));
  EXPECT_TRUE(results.empty());

  Connected();
  const int acked = session_->SendData(payload, 3, STUN::kModeReliable);
  EXPECT_EQ(link.Take()[0].to, peerPublic);
  EXPECT_FALSE(session_->OnSent({acked, 0, 2, 3}));
  EXPECT_TRUE(session_->OnSent({acked, 0, 3, 3}));
  const int plain = session_->SendData(payload, 3, STUN::kModePlain);
  EXPECT_FALSE(session_->OnSent({plain, 0, 1, 1}));
  EXPECT_TRUE(session_->OnSent({plain, 10065, 1, 1}));
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{acked, -9}, {plain, 10065}}));

  StunHeader ack;
  ack.magic = STUN::kStunMagic;
  ack.length = 26;
  ack.mode = STUN::kModeAck;
  ack.sequence = static_cast<uint32_t>(acked);
  ack.sender = kPeer;
  ack.receiver = kOwn;
  ack.type = 7805;
  ack.session = kSession;
  Bytes late(26);
  ack.Write(late.data());
  Receive(peerPublic, late);
  EXPECT_EQ(results.back(), std::make_pair(acked, 0));
}

// Handshakes, keep-alives and data come only from where the server said the peer is, with the
// peer's id; anything else is dropped without an answer.
TEST_F(StunClientSession, PeerDatagramsFromUnannouncedAddressesOrSendersAreIgnored) {
  const Endpoint stranger = Ep(203, 0, 113, 66, 62000);
  const Endpoint otherPort = Ep(203, 0, 113, 9, 62001);
  STUN::ShakeHand shake;
  STUN::ShakeAck zero;
  STUN::StunKeep keep;
  STUN::DataPackage data;
  data.payload = {5};
  struct Case {
    const char* what;
    Endpoint from;
    Bytes wire;
  };
  const std::vector<Case> cases = {
      {"shake from another address", stranger, Wire(shake, STUN::kModePlain, kPeer, kOwn, kSession)},
      {"shake from another port", otherPort, Wire(shake, STUN::kModeAcked, kPeer, kOwn, kSession, 5)},
      {"shake from the server", server, Wire(shake, STUN::kModePlain, kPeer, kOwn, kSession)},
      {"shake with another sender", peerPublic, Wire(shake, STUN::kModePlain, 3003, kOwn, kSession)},
      {"echo 0 from another address", stranger, Wire(zero, STUN::kModePlain, kPeer, kOwn, kSession)},
      {"keep-alive from another address", stranger, Wire(keep, STUN::kModePlain, kPeer, kOwn, kSession)},
      {"data from another address", stranger, Wire(data, STUN::kModeAcked, kPeer, kOwn, kSession, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    states.clear();
    Joined();
    Answer(ownPublic, peerPublic, Endpoint{});
    clock.Advance(9000);
    Receive(c.from, c.wire);
    EXPECT_EQ(session_->State(), STUN_SHAKE);
    EXPECT_TRUE(link.Take().empty());
    Tick();  // a keep-alive would have postponed the relay
    EXPECT_EQ(session_->State(), STUN_HOLE);
  }
  Receive(Ep(203, 0, 113, 66, 62000), Wire(data, STUN::kModePlain, kPeer, kOwn, kSession));
  Receive(server, Wire(data, STUN::kModePlain, 3003, kOwn, kSession));
  EXPECT_TRUE(delivered.empty());
}

TEST_F(StunClientSession, EchoesAreAnsweredOnceEachAndNeverBelowZero) {
  // A stray echo from the peer's announced address after the session ended (silence).
  Connected();
  Tick(91);
  ASSERT_EQ(session_->State(), STUN_CLOSE);
  link.Take();
  STUN::ShakeAck ack;
  ack.echo = 2;
  Receive(peerPublic, Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession));
  EXPECT_EQ(session_->State(), STUN_CLOSE);
  EXPECT_TRUE(link.Take().empty());

  Joined();
  Answer(ownPublic, peerPublic, Endpoint{});
  ack.echo = -1;
  Receive(peerPublic, Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession));
  EXPECT_EQ(session_->State(), STUN_SHAKE);
  EXPECT_TRUE(link.Take().empty());

  ack.echo = 2;
  const Bytes two = Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession);
  for (int copy = 0; copy < 10; ++copy) Receive(peerPublic, two);
  EXPECT_EQ(states.back(), StateChange(2, 3, 0));
  const std::vector<Sent> answer = link.Take();
  ASSERT_EQ(answer.size(), 10u);
  EXPECT_EQ(answer[0].Echo(), 1);
  EXPECT_EQ(answer[0].to, peerPublic);

  ack.echo = 1;
  Receive(peerPublic, Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession));
  const std::vector<Sent> last = link.Take();
  ASSERT_EQ(last.size(), 10u);
  EXPECT_EQ(last[0].Echo(), 0);
  EXPECT_EQ(states.back(), StateChange(3, 4, 0));
  Receive(peerPublic, Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession));
  EXPECT_TRUE(link.Take().empty());
}

TEST_F(StunClientSession, DatagramsFailingTheHeaderChecksGetNoAnswer) {
  Joined();
  STUN::StunKeep keep;
  Bytes good = Wire(keep, STUN::kModeAcked, 0, kOwn, kSession, 1);
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  for (const Case& c : std::vector<Case>{{"magic", 0, 'X'}, {"receiver", 16, 0xEA},
                                         {"session", 22, 78}, {"mode", 6, 3}}) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    bad[c.offset] = c.value;
    Receive(server, bad);
    EXPECT_TRUE(link.Take().empty());
  }
  Receive(server, Bytes(good.begin(), good.begin() + 25));
  EXPECT_TRUE(link.Take().empty());

  Bytes unknown = good;
  unknown[20] = 0x7F;  // type 7807
  Receive(server, unknown);
  EXPECT_EQ(link.Take().size(), 1u);  // acknowledged, then dropped
  EXPECT_EQ(session_->State(), STUN_JOIN);
}

using StunReceiveErrors = SessionTest;

// An oversize datagram (10040) or a reset caused by an ICMP answer (10054) can come from anyone:
// logged and dropped. An error of the socket itself ends the session with reason 1.
TEST_F(StunReceiveErrors, OnlyErrorsOfTheSocketItselfEndTheSession) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  struct Case {
    int error;
    bool ends;
  } cases[] = {{10040, false}, {10054, false}, {10050, true}, {10038, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    states.clear();
    Joined();
    session_->OnReceiveError(12, c.error);
    EXPECT_EQ(session_->State(), c.ends ? STUN_CLOSE : STUN_JOIN);
    if (c.ends) {
      EXPECT_EQ(states.back(), StateChange(1, 0, 1));
    }
    EXPECT_EQ(log.Find(L"StunClient::OnRecv()", L"Socket 12 Error " + std::to_wstring(c.error)).size(), 1u);
  }
}

class StunAcks : public SessionTest {
 protected:
  static Bytes Ack(int sequence) {
    StunHeader h;
    h.magic = STUN::kStunMagic;
    h.length = 26;
    h.mode = STUN::kModeAck;
    h.sequence = static_cast<uint32_t>(sequence);
    h.sender = kPeer;
    h.receiver = kOwn;
    h.type = 7805;
    h.session = kSession;
    Bytes wire(26);
    h.Write(wire.data());
    return wire;
  }
};

// An acknowledgement ends only a reliable send of this session, and only when it comes from where
// that send went: its sequence is an engine task id, which anyone who can guess it could name.
TEST_F(StunAcks, OnlyTheSessionsOwnSendsAreAcknowledged) {
  Connected();
  const uint8_t payload[1] = {1};
  const int id = session_->SendData(payload, 1, STUN::kModeReliable);
  const int plain = session_->SendData(payload, 1, STUN::kModePlain);
  const Endpoint stranger = Ep(192, 0, 2, 44, 62000);
  const auto ack = &StunAcks::Ack;
  Receive(stranger, ack(id));
  Receive(server, ack(id));
  Receive(peerPublic, ack(plain));
  Receive(peerPublic, ack(4242));  // another task of the engine
  EXPECT_TRUE(results.empty());
  Receive(peerPublic, ack(id));
  Receive(peerPublic, ack(id));  // a copy
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{id, 0}}));

  // The join went to the server: its acknowledgement comes from there.
  results.clear();
  Joined();
  const int join = link.nextId - 1;
  Receive(peerPublic, ack(join));
  EXPECT_TRUE(results.empty());
  Receive(server, ack(join));
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{join, 0}}));
}

// On loopback the server acknowledges the join, and the peer a payload, on a receive thread
// before the thread that sent it goes on.
TEST_F(StunAcks, AnAcknowledgementHandledWhileItsSendIsBeingMadeEndsIt) {
  link.onSend = [&](const Sent& s) {
    if (s.Header().mode == STUN::kModeReliable) Receive(s.to, Ack(s.id));
  };
  Make().Join(local, server, kSession, 0);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{link.sent[0].id, 0}})) << "the join";

  Connected();
  results.clear();
  const uint8_t payload[1] = {1};
  const int id = session_->SendData(payload, 1, STUN::kModeReliable);
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{id, 0}})) << "a payload";
}

// Two sessions whose datagrams reach each other from their public addresses.
class StunClientSessionPair : public ::testing::Test {
 protected:
  struct Side {
    int own;
    int peer;
    int role;
    Endpoint pub;
    RecordingLink link;
    std::vector<StateChange> states;
    std::unique_ptr<STUN::StunSession> session;
  };

  void SetUp() override {
    for (Side* s : {&a, &b}) {
      s->session = std::make_unique<STUN::StunSession>(
          s->own, s->peer, s->role, [s](int o, int n, int r) { s->states.emplace_back(o, n, r); },
          STUN::SendResultCallback(), STUN::DataCallback(), s->link);
      s->session->Join(Ep(0, 0, 0, 0, 40000), server, 5, 0);
    }
    STUN::JoinStunPair2 answer;
    answer.a_id = a.own;
    answer.a_public_ip = a.pub.NetAddress();
    answer.a_public_port = a.pub.NetPort();
    answer.b_id = b.own;
    answer.b_public_ip = b.pub.NetAddress();
    answer.b_public_port = b.pub.NetPort();
    for (Side* s : {&a, &b}) {
      s->link.Take();
      const Bytes wire = Wire(answer, STUN::kModePlain, 0, s->own, 5);
      s->session->OnDatagram(server, wire.data(), wire.size());
    }
  }
  // Hands every datagram sent to the other side's public address over to it.
  int Route(Side& from, Side& to) {
    int routed = 0;
    for (const Sent& s : from.link.Take()) {
      if (s.to != to.pub) continue;
      to.session->OnDatagram(from.pub, s.bytes.data(), s.bytes.size());
      ++routed;
    }
    return routed;
  }

  Platform::ManualClock clock;
  Platform::ScopedClock scoped{clock};
  const Endpoint server = Ep(10, 0, 0, 1, 3478);
  Side a{1001, 2002, 1, Ep(198, 51, 100, 7, 61000), {}, {}, {}};
  Side b{2002, 1001, 2, Ep(203, 0, 113, 9, 62000), {}, {}, {}};
};

TEST_F(StunClientSessionPair, FullHandshakeConnectsBothDirectly) {
  clock.Advance(1000);
  a.session->OnTimerTask();       // A's ShakeHand burst
  EXPECT_EQ(Route(a, b), 10);     // B: state 3
  clock.Advance(1000);
  b.session->OnTimerTask();       // B's first ShakeAck burst, echo 2
  EXPECT_EQ(Route(b, a), 10);     // A: state 3, one answering burst with echo 1
  EXPECT_EQ(Route(a, b), 10);     // B answers echo 0 and is connected
  EXPECT_EQ(Route(b, a), 10);     // A is connected on echo 0
  EXPECT_EQ(a.states, (std::vector<StateChange>{{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}}));
  EXPECT_EQ(b.states, (std::vector<StateChange>{{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}}));
  EXPECT_EQ(a.session->PeerAddress(), b.pub);
  EXPECT_EQ(b.session->PeerAddress(), a.pub);
  EXPECT_EQ(Route(a, b), 0);
}

TEST_F(StunClientSessionPair, HandshakeLogsWhatItDoes) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  clock.Advance(1000);
  a.session->OnTimerTask();
  Route(a, b);
  clock.Advance(1000);
  b.session->OnTimerTask();
  Route(b, a);
  EXPECT_EQ(log.Find(L"StunClient::DoShakeHand()", L"[id:5]Shake Hand with PeerAddr(203.0.113.9:62000)").size(), 1u);
  EXPECT_EQ(log.Find(L"StunClient::OnShakeHand()", L"[id:5]shake hand with Peer[198.51.100.7:61000]").size(), 1u);
  EXPECT_EQ(log.Find(L"StunClient::ChangeState()", L"State Change From 2 to 3 (r:0) session id=5").size(), 2u);
  EXPECT_EQ(log.Find(L"StunClient::DoShakeAck()", L"[id:5][ECHO:2]Shake Hand ACK with Peer[198.51.100.7:61000]").size(), 1u);
  EXPECT_EQ(log.Find(L"StunClient::OnShakeAck()", L"[id:5][ECHO:2]Shake Hand ACK With Peer[203.0.113.9:62000]").size(), 10u);
  for (const auto& r : log.Records()) {
    if (r.function.rfind(L"StunClient::", 0) != 0) continue;
    EXPECT_EQ(r.level, 8) << Platform::WideToUtf8(r.text);
  }
}

}  // namespace
