// The far end of a stream-over-UDP connection in tests: a loopback UDP socket served by the
// library's host side on a thread of its own, keeping every block it receives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/com/UdpStream.h"
#include "Platform/kernel/Clock.h"

namespace NetwirePeer {

class UdpPeer {
 public:
  // `answer` false: the socket takes datagrams and never replies (a server that does not speak).
  explicit UdpPeer(bool answer = true) : answer_(answer) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    at_.sin_family = AF_INET;
    at_.sin_addr.s_addr = htonl(0x7F000001);
    bind(fd_, reinterpret_cast<sockaddr*>(&at_), sizeof at_);
    socklen_t size = sizeof at_;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&at_), &size);
    thread_ = std::thread([this] { Serve(); });
  }
  ~UdpPeer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  uint32_t NetAddress() const { return at_.sin_addr.s_addr; }
  uint16_t NetPort() const { return at_.sin_port; }

  std::vector<std::string> Blocks() {
    std::lock_guard<std::mutex> hold(lock_);
    return blocks_;
  }
  size_t Connections() {
    std::lock_guard<std::mutex> hold(lock_);
    return host_.Connections();
  }
  // To every connected client.
  void SendToAll(const std::string& block, bool reliable) {
    std::lock_guard<std::mutex> hold(lock_);
    UdpStreamHost::Outputs out;
    for (const UdpStreamHost::Peer& peer : host_.Peers()) {
      host_.Send(peer, block.data(), block.size(), reliable, Now(), &out);
    }
    Handle(out);
  }
  // Ends every connection with its close datagram.
  void CloseAll() {
    std::lock_guard<std::mutex> hold(lock_);
    UdpStreamHost::Outputs out;
    for (const UdpStreamHost::Peer& peer : host_.Peers()) host_.Close(peer, &out);
    Handle(out);
  }

 private:
  static uint64_t Now() { return Platform::GetClock().NowMs(); }

  void Serve() {
    char datagram[65536];
    while (!stop_) {
      pollfd watch{fd_, POLLIN, 0};
      const bool readable = poll(&watch, 1, 20) > 0;
      std::lock_guard<std::mutex> hold(lock_);
      UdpStreamHost::Outputs out;
      if (readable) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got =
            ::recvfrom(fd_, static_cast<void*>(datagram), sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got <= 0 || !answer_) continue;
        const UdpStreamHost::Peer peer{from.sin_addr.s_addr, from.sin_port};
        host_.Receive(peer, datagram, static_cast<size_t>(got), Now(), &out);
      }
      host_.Tick(Now(), &out);
      Handle(out);
    }
  }
  void Handle(UdpStreamHost::Outputs& out) {
    for (auto& [peer, output] : out) {
      for (const std::string& datagram : output.datagrams) SendTo(peer, datagram);
      for (std::string& block : output.blocks) blocks_.push_back(std::move(block));
    }
  }
  void SendTo(const UdpStreamHost::Peer& peer, const std::string& datagram) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = peer.address;
    to.sin_port = peer.port;
    ::sendto(fd_, static_cast<const void*>(datagram.data()), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             static_cast<socklen_t>(sizeof to));
  }

  const bool answer_;
  int fd_ = -1;
  sockaddr_in at_{};
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  UdpStreamHost host_;
  std::vector<std::string> blocks_;
  std::thread thread_;
};

}  // namespace NetwirePeer
