// The socket pair of a cast session: one UDP socket straight to the cast server, or, when a relay
// is given, one TCP connection to the relay carrying each datagram in a TU frame addressed to the
// cast server. Only the cast server's datagrams are handed on: from anyone else (on UDP) or
// framed with another address (by the relay) they are dropped.
#pragma once

#include <atomic>
#include <boost/function.hpp>
#include <boost/shared_array.hpp>

#include "Tessel/net/engine/SocketTemplates.h"

class RTPClient {
 public:
  typedef boost::function<void(const char* data, int length)> RecvSink;

  explicit RTPClient(RecvSink sink);
  ~RTPClient();
  RTPClient(const RTPClient&) = delete;
  RTPClient& operator=(const RTPClient&) = delete;

  // Relay address 0: UDP; otherwise TCP to the relay. False when the socket cannot be made or the
  // relay does not answer.
  bool Open(const Netlib::SocketAddress& relay, const Netlib::SocketAddress& destination);
  // The buffer is shared with the send until it completes.
  void Send(boost::shared_array<char> buffer, int length);
  void Close();

  bool UsesUdp() const { return udp_.GetSocket() != INVALID_SOCKET; }
  bool UsesRelay() const { return udt_.GetSocket() != INVALID_SOCKET; }

  void OnUdpRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length);
  void OnUdtRecv(Netlib::UdtRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length);

 private:
  Netlib::SocketWrap<Netlib::UdpSocket> udp_;
  Netlib::SocketWrap<Netlib::UdtSocket> udt_;
  RecvSink sink_;
  Netlib::SocketAddress relay_;
  Netlib::SocketAddress destination_;
};
