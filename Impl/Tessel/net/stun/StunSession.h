// One client's side of one NAT-traversal session, apart from the socket that carries it: the
// join, the hole punching, the relay fall-back, the keep-alive and the payload. The socket feeds
// it datagrams, send completions and the heartbeat; it answers through a StunLink.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include <boost/function.hpp>

#include "Common/SysSection.h"
#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/engine/Buffer.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace STUN {

class StunData;
struct StunHeader;
template <class Base> class JoinStunPairT;
template <class Base> class JoinStunPair2T;

enum StunState { STUN_CLOSE = 0, STUN_JOIN = 1, STUN_SHAKE = 2, STUN_SHAKEACK = 3, STUN_HOLE = 4 };

// Reasons that come with a state change.
constexpr int kReasonNone = 0;
constexpr int kReasonRecvFailed = 1;
constexpr int kReasonTimeout = 2;

// The send result of an acknowledged datagram whose last transmission went unanswered.
constexpr int kErrorUnacknowledged = -9;

using StateCallback = boost::function<void(int oldState, int newState, int reason)>;
using SendResultCallback = boost::function<void(int sequence, int error)>;
using DataCallback = boost::function<void(const void* data, int length)>;
using Netlib::SendStarting;

using Endpoint = Netlib::SocketAddress;

// What the session needs of its socket.
class StunLink {
 public:
  virtual ~StunLink() = default;
  // Hands one whole datagram to the socket: the send task's id, 0 when the socket is closed.
  // `starting` (if any) learns the id before the datagram leaves.
  virtual int SendDatagram(const Endpoint& to, const Netlib::Buffer& datagram, const SendStarting& starting) = 0;
  // The pause between two copies of a burst.
  virtual void PaceBurst() = 0;
};

// How one transmission of a send task ended.
struct SentReport {
  int id = 0;
  int error = 0;
  int done = 0;   // transmissions completed so far
  int limit = 0;  // transmissions the task makes at most
};

class StunSession {
 public:
  StunSession(int ownId, int peerId, int role, StateCallback onState, SendResultCallback onSent,
              DataCallback onData, StunLink& link);
  StunSession(const StunSession&) = delete;
  StunSession& operator=(const StunSession&) = delete;

  // Sends the join request from the socket bound at `local` to `server` and enters state 1.
  void Join(const Endpoint& local, const Endpoint& server, int session, uint32_t peerLanAddress);
  void OnDatagram(const Endpoint& from, const uint8_t* data, size_t length);
  void OnReceiveError(int socket, int error);
  // True when the send task is to be cancelled.
  bool OnSent(const SentReport& report);
  // Once a second.
  void OnTimerTask();
  // A DataPackage in mode 2 (sent once) or 1 (acknowledged) to the peer address as it is now.
  int SendData(const void* data, int length, uint16_t mode);
  // The socket is closed: its send tasks are gone.
  void ForgetTasks();

  int State() const { return state_.load(); }
  int Session() const { return session_.load(); }
  Endpoint PeerAddress() const { return peer_.Load(); }

 private:
  // An address that the heartbeat and the receive handlers read while a handshake handler writes.
  class SharedEndpoint {
   public:
    Endpoint Load() const { return Unpack(bits_.load()); }
    void Store(const Endpoint& e) { bits_.store(Pack(e)); }

   private:
    static uint64_t Pack(const Endpoint& e) { return uint64_t{e.HostAddress()} << 16 | e.HostPort(); }
    static Endpoint Unpack(uint64_t bits) {
      return Endpoint(static_cast<uint32_t>(bits >> 16), static_cast<uint16_t>(bits & 0xFFFF));
    }
    std::atomic<uint64_t> bits_{0};
  };

  bool Accepts(const StunHeader& h) const;
  bool FromPeer(const Endpoint& from, const StunHeader& h) const;
  void Dispatch(const Endpoint& from, const StunHeader& h, const uint8_t* data, size_t length);
  void OnJoinStunPair(const JoinStunPairT<StunData>& answer);
  void OnJoinStunPair2(const JoinStunPair2T<StunData>& answer);
  void OnShakeHand(const Endpoint& from);
  void OnShakeAck(const Endpoint& from, int echo);
  void Announce(const Endpoint& pub, const Endpoint& priv, const Endpoint& lan);
  void ChangeState(int next, int reason);
  void RelayFallback();
  void SendKeepAlive();
  void DoShakeHand(const Endpoint& to);
  int DoShakeAck(const Endpoint& to, int count);
  int SendTo(const Endpoint& to, StunData& record);
  int Transmit(const Endpoint& to, const Netlib::Buffer& datagram);
  // True, and no longer awaited, when `sequence` is an awaited send of ours that went to `from`.
  bool TakeOutstanding(int sequence, const Endpoint& from);
  void SendAck(const Endpoint& to, const StunHeader& acked);

  const int ownId_;
  const int peerId_;
  const int role_;
  StateCallback onState_;
  SendResultCallback onSent_;
  DataCallback onData_;
  StunLink& link_;

  std::atomic<int> session_{0};
  std::atomic<uint32_t> peerLan_{0};
  SharedEndpoint server_;
  SharedEndpoint peer_;
  // Where the server said the peer is (public, private, LAN): the only sources of its handshakes,
  // keep-alives and data besides the server relaying them.
  SharedEndpoint announced_[3];
  std::atomic<int> state_{STUN_CLOSE};
  CSysSection lock_;
  int echo_ = 0;
  std::set<int> answeredEchoes_;  // under lock_
  std::atomic<int> joinTask_{0};
  std::atomic<int> keepAliveTask_{0};
  std::atomic<int> keepAliveTicks_{0};
  std::atomic<DWORD> lastChange_{0};
  std::atomic<DWORD> lastShake_{0};
  CSysSection sendsLock_;
  std::map<int, Endpoint> outstanding_;  // reliable sends awaiting their acknowledgement, by task id
};

}  // namespace STUN
