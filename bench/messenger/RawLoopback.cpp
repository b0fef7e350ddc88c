#include "RawLoopback.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace Bench {

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

int Bound(int type) {
  const int s = socket(AF_INET, type, 0);
  sockaddr_in a = Loopback(0);
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no loopback socket");
  return s;
}

sockaddr_in NameOf(int s) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  return a;
}

bool Readable(int s, int ms) {
  pollfd p{s, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

}  // namespace

RawUdpEcho::RawUdpEcho(size_t replySize) : replySize_(replySize) {
  client_ = Bound(SOCK_DGRAM);
  server_ = Bound(SOCK_DGRAM);
  sockaddr_in to = NameOf(server_);
  connect(client_, reinterpret_cast<sockaddr*>(&to), sizeof to);
  thread_ = std::thread([this] { Echo(); });
}

RawUdpEcho::~RawUdpEcho() {
  stop_ = true;
  thread_.join();
  close(client_);
  close(server_);
}

void RawUdpEcho::Echo() {
  std::vector<char> buffer(65536);
  const std::vector<char> reply(replySize_, 1);
  while (!stop_) {
    if (!Readable(server_, 50)) continue;
    sockaddr_in from{};
    socklen_t n = sizeof from;
    if (recvfrom(server_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &n) < 0) continue;
    sendto(server_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), n);
  }
}

bool RawUdpEcho::PingPong(size_t size, int inFlight) {
  std::vector<char> datagram(size, 2), buffer(65536);
  for (int i = 0; i < inFlight; ++i) send(client_, datagram.data(), datagram.size(), 0);
  for (int i = 0; i < inFlight; ++i) {
    if (!Readable(client_, 1000) || recv(client_, buffer.data(), buffer.size(), 0) < 0) return false;
  }
  return true;
}

RawTcpSink::RawTcpSink() {
  const int listener = Bound(SOCK_STREAM);
  listen(listener, 1);
  client_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to = NameOf(listener);
  if (connect(client_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) throw std::runtime_error("no connection");
  accepted_ = accept(listener, nullptr, nullptr);
  close(listener);
  const int on = 1;
  setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(accepted_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  thread_ = std::thread([this] { Drain(); });
}

RawTcpSink::~RawTcpSink() {
  shutdown(client_, SHUT_WR);
  thread_.join();
  close(client_);
  close(accepted_);
}

void RawTcpSink::Drain() {
  std::vector<char> buffer(256 * 1024);
  size_t got = 0;
  for (;;) {
    const ssize_t n = recv(accepted_, buffer.data(), buffer.size(), 0);
    if (n <= 0) return;
    got += static_cast<size_t>(n);
    const size_t want = expect_.load();
    if (want != 0 && got >= want) {
      got -= want;
      const char done = 1;
      send(accepted_, &done, 1, 0);
    }
  }
}

bool RawTcpSink::Transfer(size_t size) {
  expect_ = size;
  const std::vector<char> data(size, 3);
  for (size_t sent = 0; sent < size;) {
    const ssize_t n = send(client_, data.data() + sent, size - sent, 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  char done = 0;
  return Readable(client_, 5000) && recv(client_, &done, 1, 0) == 1;
}

}  // namespace Bench
