// The relay of datagrams over TCP for tests, on loopback: each TU frame a client sends is sent
// as one datagram, from a UDP socket of that client's own, to the address the frame names; every
// datagram that socket receives goes back to the client framed with its sender. Frames naming
// anything but a loopback address are refused (dropped and counted).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

class TuRelay {
 public:
  // Runs once the constructor returns; throws std::runtime_error when it cannot listen.
  explicit TuRelay(const std::string& host = "127.0.0.1", uint16_t port = 0);
  ~TuRelay();
  TuRelay(const TuRelay&) = delete;
  TuRelay& operator=(const TuRelay&) = delete;

  Netlib::SocketAddress Address() const { return address_; }
  int Forwarded() const { return forwarded_.load(); }
  int Refused() const { return refused_.load(); }

 private:
  struct Client {
    int udp = -1;
    std::string pending;  // stream bytes not yet a whole frame
  };

  void Run();
  void Accept();
  // False when the client's stream is broken or closed.
  bool ReadStream(int fd, Client& client);
  void ReadDatagram(int fd, Client& client);
  void Drop(int fd);

  Netlib::SocketAddress address_;
  int listener_ = -1;
  std::map<int, Client> clients_;  // by the TCP connection
  std::atomic<bool> stop_{false};
  std::atomic<int> forwarded_{0};
  std::atomic<int> refused_{0};
  std::thread thread_;
};

}  // namespace TestServers
