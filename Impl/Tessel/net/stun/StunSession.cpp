#include "Tessel/net/stun/StunSession.h"

#include <cstring>
#include <memory>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/stun/StunMessages.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace STUN {
namespace {

constexpr int kTrace = 8;
constexpr DWORD kAnswerTimeoutMs = 10000;   // join unanswered, handshake unfinished
constexpr DWORD kShakeIntervalMs = 3000;    // between two bursts of the heartbeat
constexpr DWORD kPeerSilenceMs = 90000;     // connected without a keep-alive
constexpr int kKeepAliveTicks = 15;         // a keep-alive leaves on the tick after this count
constexpr int kBurstCopies = 10;
constexpr int kFirstEcho = 3;               // the first ShakeAck carries one less
constexpr size_t kMaxOutstanding = 1024;    // task ids rise: the lowest is the oldest
constexpr int kErrorMessageSize = 10040;
constexpr int kErrorConnectionReset = 10054;

// A datagram buffer of exactly `length` bytes, which the send task keeps alive.
Netlib::Buffer NewDatagram(size_t length) {
  return Netlib::Buffer(boost::shared_array<char>(new char[length]()), static_cast<DWORD>(length));
}

uint8_t* Bytes(const Netlib::Buffer& b) { return reinterpret_cast<uint8_t*>(b.data.get()); }

bool Usable(const Endpoint& e) { return e.NetAddress() != 0 && e.NetPort() != 0; }

}  // namespace

StunSession::StunSession(int ownId, int peerId, int role, StateCallback onState,
                         SendResultCallback onSent, DataCallback onData, StunLink& link)
    : ownId_(ownId),
      peerId_(peerId),
      role_(role),
      onState_(std::move(onState)),
      onSent_(std::move(onSent)),
      onData_(std::move(onData)),
      link_(link) {}

void StunSession::Join(const Endpoint& local, const Endpoint& server, int session,
                       uint32_t peerLanAddress) {
  peerLan_ = peerLanAddress;
  server_.Store(server);
  session_ = session;
  {
    CAutoLock lock(&lock_);
    answeredEchoes_.clear();
    for (SharedEndpoint& a : announced_) a.Store(Endpoint{});
  }
  peer_.Store(Endpoint{});

  JoinStunPair2 join;
  if (role_ == 1) {
    join.a_id = ownId_;
    join.a_private_ip = local.NetAddress();
    join.a_private_port = local.NetPort();
    join.b_id = peerId_;
  } else {
    join.b_id = ownId_;
    join.b_private_ip = local.NetAddress();
    join.b_private_port = local.NetPort();
    join.a_id = peerId_;
  }
  FillStunHeader(kModeReliable, ownId_, 0, session, &join);
  CLogHelper::Log(kTrace, L"StunClient::JoinSession()", L"Last Join Pair m_SessionId=%d with svr=%s",
                  session, server.ToString().c_str());
  CLogHelper::Log(kTrace, L"StunClient::JoinSession()", L"Last Join Pair m_SessionId=%d Inner Addr %s",
                  session, local.ToString().c_str());
  // Joining before the request leaves: the server answers as soon as the second member joins,
  // and on a receive thread the answer can be handled before this thread would get to the state
  // change, which would drop it as not awaited (acknowledged all the same, so never sent again).
  ChangeState(STUN_JOIN, kReasonNone);
  joinTask_ = SendTo(server, join);
}

// The time of the change is stored before the state, so whoever sees the new state sees its time
// too (the heartbeat would otherwise time the new state from the previous change).
void StunSession::ChangeState(int next, int reason) {
  if (state_.load() == next) return;
  lastChange_ = GetTickCount();
  const int old = state_.exchange(next);
  if (old == next) return;
  CLogHelper::Log(kTrace, L"StunClient::ChangeState()", L"State Change From %d to %d (r:%d) session id=%d",
                  old, next, reason, session_.load());
  if (onState_) onState_(old, next, reason);
}

void StunSession::OnReceiveError(int socket, int error) {
  CLogHelper::Log(kTrace, L"StunClient::OnRecv()", L"Socket %d Error %d", socket, error);
  // A datagram too long for the buffer, or a reset some host's ICMP answer caused, says nothing
  // about this socket: anyone can send one. The datagram is dropped and the receive goes on.
  if (error == kErrorMessageSize || error == kErrorConnectionReset) return;
  ChangeState(STUN_CLOSE, kReasonRecvFailed);
}

bool StunSession::Accepts(const StunHeader& h) const {
  return h.magic == kStunMagic && h.receiver == ownId_ && h.session == session_.load();
}

// The peer's own datagrams: its id as sender, from an address the server announced for it, or
// from the server itself for what the server relays.
bool StunSession::FromPeer(const Endpoint& from, const StunHeader& h) const {
  if (h.sender != peerId_) return false;
  const bool relayable = h.type == StunKeep::kType || h.type == DataPackage::kType;
  if (relayable && from == server_.Load()) return true;
  for (const SharedEndpoint& a : announced_) {
    const Endpoint e = a.Load();
    if (Usable(e) && e == from) return true;
  }
  return false;
}

void StunSession::OnDatagram(const Endpoint& from, const uint8_t* data, size_t length) {
  if (length < kStunHeaderSize) return;
  const StunHeader h = StunHeader::Read(data);
  if (!Accepts(h)) return;
  if (h.mode == kModeAck) {
    // The sequence is an engine task id: only a send of this session, answered from where it
    // went, may be ended by it, never another task of the engine.
    if (!TakeOutstanding(static_cast<int>(h.sequence), from)) return;
    Netlib::TaskEngine::Instance().CancelTask(static_cast<LONG>(h.sequence));
    if (onSent_) onSent_(static_cast<int>(h.sequence), 0);
    return;
  }
  if (h.mode != kModePlain && h.mode != kModeAcked) return;
  const bool fromPeerKind = h.type >= ShakeHand::kType && h.type <= DataPackage::kType;
  // A forged handshake or payload is not even acknowledged: its sender must not take it as delivered.
  if (fromPeerKind && !FromPeer(from, h)) return;
  if (h.mode == kModeAcked) SendAck(from, h);
  if (h.type < kFirstStunType || h.type > kLastStunType) return;
  Dispatch(from, h, data, length);
}

void StunSession::Dispatch(const Endpoint& from, const StunHeader& h, const uint8_t* data,
                           size_t length) {
  if (h.type == DataPackage::kType) {
    if (state_.load() == STUN_HOLE && onData_) {
      onData_(data + kStunHeaderSize, static_cast<int>(length - kStunHeaderSize));
    }
    return;
  }
  std::unique_ptr<StunData> record(StunMessageFactory(h.type));
  if (!record || !LoadData(*record, data, length)) return;
  record->from_ip = from.NetAddress();
  record->from_port = from.NetPort();
  switch (h.type) {
    case JoinStunPair::kType:
      OnJoinStunPair(static_cast<const JoinStunPair&>(*record));
      break;
    case ShakeHand::kType:
      OnShakeHand(from);
      break;
    case ShakeAck::kType:
      OnShakeAck(from, static_cast<const ShakeAck&>(*record).echo);
      break;
    case StunKeep::kType:
      lastChange_ = GetTickCount();
      break;
    case JoinStunPair2::kType:
      OnJoinStunPair2(static_cast<const JoinStunPair2&>(*record));
      break;
  }
}

void StunSession::Announce(const Endpoint& pub, const Endpoint& priv, const Endpoint& lan) {
  announced_[0].Store(pub);
  announced_[1].Store(priv);
  announced_[2].Store(lan);
}

void StunSession::OnJoinStunPair2(const JoinStunPair2& answer) {
  CAutoLock lock(&lock_);
  if (state_.load() != STUN_JOIN) return;
  Endpoint local, peerPublic, peerPrivate;
  const bool samePublicIp = answer.a_public_ip == answer.b_public_ip;
  if (ownId_ == answer.a_id) {
    local = Endpoint::FromNet(answer.a_public_ip, answer.a_public_port);
    peerPublic = Endpoint::FromNet(answer.b_public_ip, answer.b_public_port);
    if (samePublicIp) peerPrivate = Endpoint::FromNet(answer.b_private_ip, answer.b_private_port);
  } else if (ownId_ == answer.b_id) {
    local = Endpoint::FromNet(answer.b_public_ip, answer.b_public_port);
    peerPublic = Endpoint::FromNet(answer.a_public_ip, answer.a_public_port);
    if (samePublicIp) peerPrivate = Endpoint::FromNet(answer.a_private_ip, answer.a_private_port);
  }
  const int session = session_.load();
  CLogHelper::Log(kTrace, L"StunClient::OnJoinStunPair2()", L"[id:%d]Local[%s]", session, local.ToString().c_str());
  CLogHelper::Log(kTrace, L"StunClient::OnJoinStunPair2()", L"[id:%d]Peer[%s]", session, peerPublic.ToString().c_str());
  CLogHelper::Log(kTrace, L"StunClient::OnJoinStunPair2()", L"[id:%d]Peer Inner[%s]", session,
                  peerPrivate.ToString().c_str());
  const Endpoint reported = peerPrivate;
  if (peerLan_.load() != 0) peerPrivate = Endpoint::FromNet(peerLan_.load(), peerPrivate.NetPort());
  Announce(peerPublic, reported, peerPrivate);

  peer_.Store(peerPublic);
  ChangeState(STUN_SHAKE, kReasonNone);
  if (Usable(peerPrivate)) {
    echo_ = kFirstEcho;
    DoShakeAck(peerPrivate, kFirstEcho);
  }
}

void StunSession::OnJoinStunPair(const JoinStunPair& answer) {
  CAutoLock lock(&lock_);
  if (state_.load() != STUN_JOIN) return;
  Endpoint peerPublic;
  uint16_t peerPrivatePort = 0;
  if (ownId_ == answer.a_id) {
    peerPublic = Endpoint::FromNet(answer.b_public_ip, answer.b_public_port);
    peerPrivatePort = answer.b_private_port;
  } else if (ownId_ == answer.b_id) {
    peerPublic = Endpoint::FromNet(answer.a_public_ip, answer.a_public_port);
    peerPrivatePort = answer.a_private_port;
  }
  const Endpoint lan = Endpoint::FromNet(peerLan_.load(), peerPrivatePort);
  Announce(peerPublic, Endpoint{}, lan);
  if (Usable(lan)) {
    echo_ = kFirstEcho;
    DoShakeAck(lan, kFirstEcho);
  }
  peer_.Store(peerPublic);
  DoShakeHand(peerPublic);
}

void StunSession::OnShakeHand(const Endpoint& from) {
  CAutoLock lock(&lock_);
  if (state_.load() != STUN_SHAKE) return;
  peer_.Store(from);
  CLogHelper::Log(kTrace, L"StunClient::OnShakeHand()", L"[id:%d]shake hand with Peer[%s]", session_.load(),
                  from.ToString().c_str());
  ChangeState(STUN_SHAKEACK, kReasonNone);
  echo_ = kFirstEcho;
}

// Echoes count down to 0. Each value is answered with one burst at most, however many copies of
// it arrive, and a value below 0 (no peer of ours sends one) is not answered: the count would
// never reach 0 and two clients would answer each other without end.
void StunSession::OnShakeAck(const Endpoint& from, int echo) {
  CAutoLock lock(&lock_);
  const int state = state_.load();
  if (state == STUN_CLOSE || state == STUN_HOLE) return;
  CLogHelper::Log(kTrace, L"StunClient::OnShakeAck()", L"[id:%d][ECHO:%d]Shake Hand ACK With Peer[%s]",
                  session_.load(), echo, from.ToString().c_str());
  if (echo < 0) return;
  if (echo == 0) {
    peer_.Store(from);
    ChangeState(STUN_HOLE, kReasonNone);
    return;
  }
  ChangeState(STUN_SHAKEACK, kReasonNone);
  if (!answeredEchoes_.insert(echo).second) return;
  const int sent = DoShakeAck(from, echo);
  if (sent == 0) {
    peer_.Store(from);
    ChangeState(STUN_HOLE, kReasonNone);
  }
  echo_ = sent;
}

void StunSession::DoShakeHand(const Endpoint& to) {
  ShakeHand shake;
  FillStunHeader(kModePlain, ownId_, peerId_, session_.load(), &shake);
  for (int i = 0; i < kBurstCopies; ++i) {
    SendTo(to, shake);
    link_.PaceBurst();
  }
  CLogHelper::Log(kTrace, L"StunClient::DoShakeHand()", L"[id:%d]Shake Hand with PeerAddr(%s)", session_.load(),
                  to.ToString().c_str());
  lastShake_ = GetTickCount();
}

int StunSession::DoShakeAck(const Endpoint& to, int count) {
  ShakeAck ack;
  ack.echo = static_cast<int16_t>(count - 1);
  FillStunHeader(kModePlain, ownId_, peerId_, session_.load(), &ack);
  for (int i = 0; i < kBurstCopies; ++i) {
    SendTo(to, ack);
    link_.PaceBurst();
  }
  CLogHelper::Log(kTrace, L"StunClient::DoShakeAck()", L"[id:%d][ECHO:%d]Shake Hand ACK with Peer[%s]",
                  session_.load(), count - 1, to.ToString().c_str());
  lastShake_ = GetTickCount();
  return count - 1;
}

void StunSession::OnTimerTask() {
  // State, then the times, then the clock: a change on another thread meanwhile can only make
  // the times look younger, never put them after `now` (a wrapped difference would time out).
  const int state = state_.load();
  const DWORD changed = lastChange_.load();
  const DWORD shaken = lastShake_.load();
  const DWORD now = GetTickCount();
  const DWORD sinceChange = now - changed;
  const bool shakeDue = now - shaken >= kShakeIntervalMs;
  switch (state) {
    case STUN_JOIN:
      if (sinceChange >= kAnswerTimeoutMs) ChangeState(STUN_CLOSE, kReasonTimeout);
      break;
    case STUN_SHAKE:
      if (sinceChange >= kAnswerTimeoutMs) {
        RelayFallback();
      } else if (shakeDue) {
        DoShakeHand(peer_.Load());
      }
      break;
    case STUN_SHAKEACK:
      if (sinceChange >= kAnswerTimeoutMs) {
        RelayFallback();
      } else if (shakeDue) {
        CAutoLock lock(&lock_);
        DoShakeAck(peer_.Load(), echo_);
      }
      break;
    case STUN_HOLE:
      if (keepAliveTicks_++ > kKeepAliveTicks) SendKeepAlive();
      if (sinceChange > kPeerSilenceMs) ChangeState(STUN_CLOSE, kReasonTimeout);
      break;
  }
}

void StunSession::RelayFallback() {
  const Endpoint server = server_.Load();
  CLogHelper::Log(kTrace, L"StunClient::OnTimerTask()", L"Shake Hand TimeOut turn to svr trans :peer=%s",
                  server.ToString().c_str());
  peer_.Store(server);
  ChangeState(STUN_HOLE, kReasonNone);
}

void StunSession::SendKeepAlive() {
  keepAliveTicks_ = 0;
  StunKeep keep;
  FillStunHeader(kModePlain, ownId_, peerId_, session_.load(), &keep);
  const Endpoint peer = peer_.Load();
  keepAliveTask_ = peer.NetAddress() != 0 ? SendTo(peer, keep) : 0;
}

bool StunSession::OnSent(const SentReport& report) {
  if (report.error != 0) {
    CAutoLock lock(&sendsLock_);
    outstanding_.erase(report.id);
  }
  switch (state_.load()) {
    case STUN_JOIN:
      if (report.id == joinTask_.load() && report.done == report.limit) ChangeState(STUN_CLOSE, kReasonTimeout);
      return false;
    case STUN_HOLE:
      if (report.error != 0) {
        if (onSent_) onSent_(report.id, report.error);
        return true;
      }
      if (report.id != keepAliveTask_.load() && report.limit >= 2 && report.done == report.limit) {
        if (onSent_) onSent_(report.id, kErrorUnacknowledged);
        return true;
      }
      return false;
    default:
      return false;
  }
}

int StunSession::SendData(const void* data, int length, uint16_t mode) {
  if (length < 0) return 0;
  const Netlib::Buffer datagram = NewDatagram(kStunHeaderSize + static_cast<size_t>(length));
  StunHeader h;
  h.magic = kStunMagic;
  h.length = datagram.length;
  h.mode = mode;
  h.sender = ownId_;
  h.receiver = peerId_;
  h.type = DataPackage::kType;
  h.session = session_.load();
  h.Write(Bytes(datagram));
  if (length > 0) std::memcpy(Bytes(datagram) + kStunHeaderSize, data, static_cast<size_t>(length));
  return Transmit(peer_.Load(), datagram);
}

int StunSession::SendTo(const Endpoint& to, StunData& record) {
  const Netlib::Buffer datagram = NewDatagram(static_cast<size_t>(record.GetSize()) + kStunHeaderSize);
  if (!SaveData(record, Bytes(datagram), datagram.length)) return 0;
  return Transmit(to, datagram);
}

// A reliable datagram is awaited under its task id until it is acknowledged (also after its
// last transmission: that one's answer may still come) or fails; the oldest go first beyond
// kMaxOutstanding. It is listed before it leaves: on loopback its acknowledgement can be handled
// on a receive thread before the send returns.
int StunSession::Transmit(const Endpoint& to, const Netlib::Buffer& datagram) {
  // Read first: the send task marks the datagram with its id in place.
  if (StunHeader::Read(Bytes(datagram)).mode != kModeReliable) return link_.SendDatagram(to, datagram, SendStarting());
  return link_.SendDatagram(to, datagram, [this, &to](int id) {
    CAutoLock lock(&sendsLock_);
    outstanding_[id] = to;
    if (outstanding_.size() > kMaxOutstanding) outstanding_.erase(outstanding_.begin());
  });
}

bool StunSession::TakeOutstanding(int sequence, const Endpoint& from) {
  CAutoLock lock(&sendsLock_);
  const auto sent = outstanding_.find(sequence);
  if (sent == outstanding_.end() || !(sent->second == from)) return false;
  outstanding_.erase(sent);
  return true;
}

void StunSession::SendAck(const Endpoint& to, const StunHeader& acked) {
  const Netlib::Buffer datagram = NewDatagram(kStunHeaderSize);
  AckOf(acked).Write(Bytes(datagram));
  link_.SendDatagram(to, datagram, SendStarting());
}

void StunSession::ForgetTasks() {
  joinTask_ = 0;
  keepAliveTask_ = 0;
  CAutoLock lock(&sendsLock_);
  outstanding_.clear();
}

}  // namespace STUN
