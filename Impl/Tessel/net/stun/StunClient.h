// One NAT-traversal session over its own UDP socket, for the peer-to-peer call and file transfer.
// The socket carries what StunSession decides; a heartbeat drives the session once a second.
#pragma once

#include <memory>

#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/SocketTemplates.h"
#include "Tessel/net/stun/StunSenderTask.h"
#include "Tessel/net/stun/StunSession.h"

namespace STUN {

// Three receives of 4096 bytes kept pending; sends re-sent until acknowledged when reliable.
class StunUdpSocket : public Netlib::UdpSocketT<StunUdpSocket, StunSenderTask, Netlib::RepeatTask, 3> {};

class StunClient : public Netlib::SocketWrap<StunUdpSocket>, private StunLink {
 public:
  // role 1 or 2: the member slot of the join request this client fills. The callbacks run on the
  // engine's worker and timer threads.
  StunClient(int ownId, int peerId, int role, StateCallback onState, SendResultCallback onSent,
             DataCallback onData);
  ~StunClient() override;

  // Binds a UDP socket to *local (the bound address is written back), sends the join request to
  // the server and starts the heartbeat. False only when the socket cannot be made.
  bool JoinSession(Netlib::SocketAddress* local, const Netlib::SocketAddress& server, int session,
                   uint32_t peerLanAddress);
  // A DataPackage to the peer, sent once; the send task's id, 0 when the socket is closed.
  int SendData(const void* data, int length);
  // The same, transmitted up to three times 5 seconds apart until the peer acknowledges it; the
  // id is the datagram's sequence, which the send-result callback names.
  int SendDataAcked(const void* data, int length);
  // Stops the heartbeat, closes the socket and waits for its tasks; no callback follows. Always 0.
  // Never from inside one of the client's callbacks.
  int Close();

  int State() const { return session_.State(); }

 private:
  typedef Netlib::TaskWrap<Netlib::TimerTask<Netlib::SyncTask, 1, 0>> Heartbeat;

  void OnSent(Netlib::UdpSendTask* task);
  void OnRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length);
  int SendDatagram(const Endpoint& to, const Netlib::Buffer& datagram, const SendStarting& starting) override;
  void PaceBurst() override;
  void StopHeartbeat();

  StunSession session_;
  std::unique_ptr<Heartbeat> heartbeat_;
};

}  // namespace STUN
