// The meeting link: what the meeting client sends through to the meeting server (control) or to
// a media server (audio, video), whichever transport carries it.
#pragma once

#include <boost/shared_array.hpp>

#include "Tessel/net/engine/SocketAddress.h"

namespace MEET {

// Bytes shared by the links that send the same frame or packet; a send holds them until done.
typedef boost::shared_array<char> LinkBuffer;

class IClientInterface {
 public:
  virtual ~IClientInterface() = default;
  virtual bool Connect(const Netlib::SocketAddress& /*first*/, const Netlib::SocketAddress& /*second*/) {
    return false;
  }
  virtual void Disconnect() {}
  // Nonzero when the send was started.
  virtual int Send(LinkBuffer buffer, int length) = 0;
  // The second channel's send: control packets and meeting messages.
  virtual int Send2(LinkBuffer buffer, int length) = 0;
  // One traffic statistics line under `label`, from the links that count their traffic.
  virtual void LogStats(const wchar_t* /*label*/) {}

  // Where the link last connected to, with the endpoint's second port.
  const Netlib::SocketAddress& Remote() const { return remote_; }

 protected:
  Netlib::SocketAddress remote_;
};

}  // namespace MEET
