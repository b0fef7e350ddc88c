// A datagram link between two UDP endpoints on loopback that holds every datagram for a random
// delay and lets them go in the order their delays run out, so datagrams overtake each other.
// Endpoint `a` talks to Front() and hears `b` from there; `b` talks to Back() and hears `a` from
// there.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "Tessel/net/engine/SocketAddress.h"

class ShufflingLink {
 public:
  ShufflingLink(const Netlib::SocketAddress& a, const Netlib::SocketAddress& b, int maxDelayMicros, uint32_t seed);
  ~ShufflingLink();
  ShufflingLink(const ShufflingLink&) = delete;
  ShufflingLink& operator=(const ShufflingLink&) = delete;

  Netlib::SocketAddress Front() const { return front_; }
  Netlib::SocketAddress Back() const { return backSide_; }
  // From now on every datagram is dropped (or, with false, carried again).
  void SetSilent(bool silent) { silent_ = silent; }
  uint64_t Forwarded() const { return forwarded_; }

 private:
  void Run();

  int frontFd_ = -1;
  int backFd_ = -1;
  Netlib::SocketAddress front_;
  Netlib::SocketAddress backSide_;
  Netlib::SocketAddress a_;
  Netlib::SocketAddress b_;
  int maxDelayMicros_;
  uint32_t seed_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> forwarded_{0};
  std::thread thread_;
};
