// A lossy path to a UDP server, for tests: clients send to the path's address as to the server;
// each client gets a socket of its own towards the server, so the server tells them apart, and
// what the server answers there goes back to that client from the path's address. Every datagram,
// either way, is dropped with the given probability, drawn from a generator of a fixed seed.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

class LossyPath {
 public:
  // Throws std::runtime_error when a socket cannot be made.
  LossyPath(const Netlib::SocketAddress& server, int lossPercent, uint32_t seed);
  ~LossyPath();
  LossyPath(const LossyPath&) = delete;
  LossyPath& operator=(const LossyPath&) = delete;

  // Where clients send what is meant for the server.
  Netlib::SocketAddress Address() const { return address_; }
  // From now on (a test may let a login through before the losses start).
  void SetLoss(int percent) { lossPercent_ = percent; }
  size_t Passed() const { return passed_.load(); }
  size_t Dropped() const { return dropped_.load(); }

 private:
  void Run();
  // Reads what waits on `fd` and hands each datagram on to `to` (from `out`), or drops it.
  void Pass(int fd, int out, const Netlib::SocketAddress& to);
  bool Drop();
  int SocketTowardsServer(const Netlib::SocketAddress& client);

  const Netlib::SocketAddress server_;
  std::atomic<int> lossPercent_;
  std::mt19937 random_;  // the path's thread only
  int front_ = -1;       // the clients' side
  Netlib::SocketAddress address_;
  struct Client {
    Netlib::SocketAddress address;
    int fd;  // its socket towards the server
  };
  std::map<uint64_t, Client> clients_;  // by the client's address and port
  std::atomic<size_t> passed_{0};
  std::atomic<size_t> dropped_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace TestServers
