// The messenger transport: what the core sends its datagrams through and hears them back from.
// MsgrUdp carries them as UDP datagrams, MsgrUdt as TU frames over one TCP link to a relay.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_array.hpp>
#include <cstdint>

#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/net/engine/Buffer.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace MSGR {

// One whole datagram, header first. A reliable send rewrites its kind and sequence in place.
using MsgrBuffer = boost::shared_array<char>;

// The three callbacks a transport reports through; all run on engine worker threads.
using RecvCallback = boost::function<void(const Netlib::SocketAddress& from, const char* data, int length)>;
using TimeoutCallback = boost::function<void(int taskId)>;
using ErrorCallback = boost::function<void(int errorCode)>;
using Netlib::SendStarting;

class MsgrNet {
 public:
  virtual ~MsgrNet() = default;
  // The attached handle; INVALID_SOCKET before Attach and after Close.
  virtual SOCKET GetSocket() = 0;
  virtual void Attach(SOCKET s) = 0;
  // Closes the socket and waits for its last task; no callback follows. Never from a callback.
  virtual int Close() = 0;
  // Live tasks of the socket, its receives included.
  virtual int GetOutstanding() = 0;
  // The id of the send task, which is the sequence a reliable (kind 1) datagram leaves with and
  // the id its acknowledgement or time-out names; 0 when no socket is attached.
  // `starting` learns the id before the datagram leaves, so whatever waits for its acknowledgement
  // is in place when the acknowledgement comes.
  virtual int Send(const Netlib::SocketAddress& to, const MsgrBuffer& buffer, int length,
                   const SendStarting& starting) = 0;
  int Send(const Netlib::SocketAddress& to, const MsgrBuffer& buffer, int length) {
    return Send(to, buffer, length, SendStarting());
  }
};

}  // namespace MSGR
