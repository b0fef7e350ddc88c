// The machine's own figures for the messenger benchmarks: plain sockets on loopback with no
// protocol above them, an echo thread answering each datagram with `replySize` bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace Bench {

class RawUdpEcho {
 public:
  explicit RawUdpEcho(size_t replySize);
  ~RawUdpEcho();
  // Sends `inFlight` datagrams of `size` bytes, then waits for every answer; false on a loss
  // (nothing came back within a second).
  bool PingPong(size_t size, int inFlight = 1);

 private:
  void Echo();

  int client_ = -1;
  int server_ = -1;
  size_t replySize_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One connection on loopback; the far side reads what comes and answers one byte per transfer.
class RawTcpSink {
 public:
  RawTcpSink();
  ~RawTcpSink();
  // Writes `size` bytes and waits for the far side to have read them all.
  bool Transfer(size_t size);

 private:
  void Drain();

  int client_ = -1;
  int accepted_ = -1;
  std::atomic<size_t> expect_{0};
  std::thread thread_;
};

}  // namespace Bench
