// The client of the stream over UDP (type 3): a UdpStream over a UDP socket aimed at the server,
// a reader thread that hands it the server's datagrams and a timer thread, on the platform
// clock, for its re-sends, keep-alives and silence. Blocks and the loss reach the receiver on
// those threads, outside the socket's lock.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Common/com/NetwireBase.h"
#include "Common/com/UdpStream.h"
#include "Platform/winsock/WinsockTypes.h"

class NetwireUdp : public NetwireBase {
 public:
  // Without a connect time-out set, a server that never answers is given this long.
  static constexpr int kDefaultConnectMs = 5000;

  NetwireUdp() = default;
  ~NetwireUdp() override { SF_Close(); }
  NetwireUdp(const NetwireUdp&) = delete;
  NetwireUdp& operator=(const NetwireUdp&) = delete;

  int SF_Connect(int mode) override;
  void SF_Close() override;
  int IO_TCPSend(const char* data, int len, int priority, int timeout) override;
  int IO_UDPSend(const char* data, int len, int timeout) override;

 private:
  // Sends what the stream asked for; the lock is held, so datagrams leave in the stream's order.
  void Transmit(UdpStream::Output* out);
  // Hands blocks and the loss to the receiver; the lock is not held.
  void Deliver(const UdpStream::Output& out);
  int Send(const char* data, int len, bool reliable);
  void Read(SOCKET s);
  void Time();

  std::mutex lock_;  // the stream and the state of the connection
  std::condition_variable wake_;
  std::unique_ptr<UdpStream> stream_;
  SOCKET socket_ = INVALID_SOCKET;
  bool closing_ = false;
  bool refused_ = false;
  unsigned changes_ = 0;  // tells the timer thread to look at the stream's next due time again
  std::thread reader_, timer_;
};
