// A media link of a meeting over the client's own network engine: audio or video packets as
// UDP datagrams to the media server, or, when a TCP endpoint is given and answers, as datagrams
// framed over that one TCP connection (a relay or the server's TCP side). It only moves bytes.
#pragma once

#include <atomic>
#include <boost/function.hpp>

#include "Tessel/meeting/ClientInterface.h"
#include "Tessel/net/engine/SocketTemplates.h"

namespace MEET {

class RTPClient : public IClientInterface {
 public:
  typedef boost::function<void(const char* packet, int length)> PacketCallback;

  explicit RTPClient(PacketCallback packetCallback);
  ~RTPClient() override;
  RTPClient(const RTPClient&) = delete;
  RTPClient& operator=(const RTPClient&) = delete;

  // udp is the media server's datagram endpoint, the target of every send; tcp, when it has a
  // port, is tried first. False when neither can be used.
  bool Connect(const Netlib::SocketAddress& udp, const Netlib::SocketAddress& tcp) override;
  void Disconnect() override;
  int Send(LinkBuffer buffer, int length) override;
  int Send2(LinkBuffer buffer, int length) override;

  void OnUdpRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length);
  void OnUdtRecv(Netlib::UdtRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length);

 private:
  bool ConnectTcp(const Netlib::SocketAddress& tcp);
  bool OpenUdp();

  PacketCallback packetCallback_;
  std::atomic<bool> connected_{false};
  Netlib::SocketWrap<Netlib::UdpSocket> udpSocket_;
  Netlib::SocketWrap<Netlib::UdtSocket> udtSocket_;
};

}  // namespace MEET
