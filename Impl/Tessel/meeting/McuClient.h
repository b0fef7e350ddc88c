// The control link of a meeting over the client's own network engine: one TCP connection to the
// meeting server carrying meeting frames. It only moves bytes; every complete frame goes to the
// frame callback, and a failed link to it once as (nullptr, 0).
#pragma once

#include <boost/function.hpp>

#include "Tessel/meeting/ClientInterface.h"
#include "Tessel/meeting/McuTcpSocket.h"

namespace MEET {

class McuClient : public IClientInterface {
 public:
  typedef boost::function<void(const char* frame, int length)> FrameCallback;

  explicit McuClient(FrameCallback frameCallback);
  ~McuClient() override;
  McuClient(const McuClient&) = delete;
  McuClient& operator=(const McuClient&) = delete;

  using IClientInterface::Connect;
  // Closes a socket already open, then connects to the endpoint; false when that fails.
  bool Connect(const Netlib::SocketAddress& endpoint);
  // Closes the socket and returns once none of its operations is outstanding.
  void Disconnect() override;
  int Send(LinkBuffer buffer, int length) override;
  int Send2(LinkBuffer buffer, int length) override;

  // The engine's receive, reached through the socket: a frame, or the end of the link.
  void OnRecv(Netlib::TcpRecvTask* task, const char* data, int length);

 private:
  FrameCallback frameCallback_;
  Netlib::SocketWrap<McuTcpSocket> socket_;
};

}  // namespace MEET
