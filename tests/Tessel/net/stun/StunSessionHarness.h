// A NAT-traversal session on a link that only records what it is handed, on the manual clock, and
// the datagrams a peer or the server would send it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/stun/StunMessages.h"
#include "Tessel/net/stun/StunSession.h"

namespace StunHarness {

using Bytes = std::vector<uint8_t>;
using STUN::Endpoint;
using STUN::StunHeader;

inline Endpoint Ep(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port) {
  return Endpoint(uint32_t{a} << 24 | uint32_t{b} << 16 | uint32_t{c} << 8 | d, port);
}

struct Sent {
  Endpoint to;
  Bytes bytes;
  int id;
  StunHeader Header() const { return StunHeader::Read(bytes.data()); }
  int16_t Echo() const {
    int16_t echo;
    std::memcpy(&echo, bytes.data() + 26, 2);
    return echo;
  }
};

class RecordingLink : public STUN::StunLink {
 public:
  int SendDatagram(const Endpoint& to, const Netlib::Buffer& datagram, const STUN::SendStarting& starting) override {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(datagram.data.get());
    if (starting) starting(nextId);
    sent.push_back(Sent{to, Bytes(bytes, bytes + datagram.length), nextId});
    if (onSend) onSend(sent.back());
    return nextId++;
  }
  void PaceBurst() override { ++paces; }
  // The datagrams of one type handed over since the last Take, the others kept.
  std::vector<Sent> Take(int type = 0) {
    std::vector<Sent> taken, kept;
    for (Sent& s : sent) ((type == 0 || s.Header().type == type) ? taken : kept).push_back(std::move(s));
    sent = std::move(kept);
    return taken;
  }

  std::vector<Sent> sent;
  // What the other end does the moment a datagram leaves (as a receive thread may, before the
  // sender's next step).
  std::function<void(const Sent&)> onSend;
  int nextId = 500;
  int paces = 0;
};

// A whole datagram as the sender's SaveData puts it on the wire.
inline Bytes Wire(STUN::StunData& record, uint16_t mode, int sender, int receiver, int session,
                  uint32_t sequence = 0) {
  FillStunHeader(mode, sender, receiver, session, &record);
  StunHeader h = StunHeader::Read(record.header);
  h.sequence = sequence;
  h.Write(record.header);
  Bytes wire(record.GetSize() + 26);
  EXPECT_TRUE(STUN::SaveData(record, wire.data(), wire.size()));
  return wire;
}

using StateChange = std::tuple<int, int, int>;

// One session of user 1001 (role 1) with peer 2002 in session 77, joined through the server.
class SessionTest : public ::testing::Test {
 protected:
  static constexpr int kOwn = 1001;
  static constexpr int kPeer = 2002;
  static constexpr int kSession = 77;

  STUN::StunSession& Make(int role = 1) {
    session_ = std::make_unique<STUN::StunSession>(
        kOwn, kPeer, role, [this](int o, int n, int r) { states.emplace_back(o, n, r); },
        [this](int seq, int err) { results.emplace_back(seq, err); },
        [this](const void* d, int n) {
          const uint8_t* b = static_cast<const uint8_t*>(d);
          delivered.emplace_back(b, b + n);
        },
        link);
    return *session_;
  }
  STUN::StunSession& Joined(uint32_t lan = 0, int role = 1) {
    Make(role).Join(local, server, kSession, lan);
    link.Take();
    return *session_;
  }
  // The server's answer naming both members; the peer's private endpoint as it reported it.
  void Answer(const Endpoint& ownPublic, const Endpoint& peerPublic, const Endpoint& peerPrivate) {
    STUN::JoinStunPair2 answer;
    answer.a_id = kOwn;
    answer.a_public_ip = ownPublic.NetAddress();
    answer.a_public_port = ownPublic.NetPort();
    answer.a_private_port = local.NetPort();
    answer.b_id = kPeer;
    answer.b_public_ip = peerPublic.NetAddress();
    answer.b_public_port = peerPublic.NetPort();
    answer.b_private_ip = peerPrivate.NetAddress();
    answer.b_private_port = peerPrivate.NetPort();
    Receive(server, Wire(answer, STUN::kModePlain, 0, kOwn, kSession));
  }
  void Connected() {
    Joined();
    Answer(ownPublic, peerPublic, Endpoint{});
    STUN::ShakeAck ack;
    Receive(peerPublic, Wire(ack, STUN::kModePlain, kPeer, kOwn, kSession));
    ASSERT_EQ(session_->State(), STUN::STUN_HOLE);
    link.Take();
    states.clear();
  }
  void Receive(const Endpoint& from, const Bytes& wire) { session_->OnDatagram(from, wire.data(), wire.size()); }
  void Tick(int seconds = 1) {
    for (int i = 0; i < seconds; ++i) {
      clock.Advance(1000);
      session_->OnTimerTask();
    }
  }

  Platform::ManualClock clock;
  Platform::ScopedClock scoped{clock};
  RecordingLink link;
  const Endpoint local = Ep(0, 0, 0, 0, 40000);
  const Endpoint server = Ep(10, 0, 0, 1, 3478);
  const Endpoint ownPublic = Ep(198, 51, 100, 7, 61000);
  const Endpoint peerPublic = Ep(203, 0, 113, 9, 62000);
  std::vector<StateChange> states;
  std::vector<std::pair<int, int>> results;
  std::vector<Bytes> delivered;
  std::unique_ptr<STUN::StunSession> session_;
};

}  // namespace StunHarness
