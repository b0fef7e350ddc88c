#include "ShufflingLink.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <queue>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int BoundSocket(Netlib::SocketAddress* bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("link socket");
  const int size = 4 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  sockaddr_in sa{};
  Netlib::SocketAddress(0x7F000001, 0).ToSockaddr(&sa);
  socklen_t len = sizeof sa;
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    close(fd);
    throw std::runtime_error("link bind");
  }
  *bound = Netlib::SocketAddress::FromSockaddr(sa);
  return fd;
}

struct Held {
  Clock::time_point due;
  uint64_t order;  // ties go in arrival order
  int outFd;
  bool toBack;
  std::vector<char> bytes;
  bool operator>(const Held& o) const { return due != o.due ? due > o.due : order > o.order; }
};

}  // namespace

ShufflingLink::ShufflingLink(const Netlib::SocketAddress& a, const Netlib::SocketAddress& b, int maxDelayMicros,
                             uint32_t seed)
    : a_(a), b_(b), maxDelayMicros_(maxDelayMicros), seed_(seed) {
  frontFd_ = BoundSocket(&front_);
  backFd_ = BoundSocket(&backSide_);
  thread_ = std::thread([this] { Run(); });
}

ShufflingLink::~ShufflingLink() {
  stop_ = true;
  thread_.join();
  close(frontFd_);
  close(backFd_);
}

void ShufflingLink::Run() {
  std::mt19937 random(seed_);
  std::uniform_int_distribution<int> delay(0, maxDelayMicros_);
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
  uint64_t order = 0;
  std::vector<char> buffer(64 * 1024);
  while (!stop_) {
    long waitNs = 5000000;
    if (!held.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(held.top().due - Clock::now()).count();
      waitNs = left <= 0 ? 0 : static_cast<long>(left);
    }
    const timespec wait{0, waitNs};
    pollfd fds[2] = {{frontFd_, POLLIN, 0}, {backFd_, POLLIN, 0}};
    ppoll(fds, 2, &wait, nullptr);
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      sockaddr_in sa{};
      socklen_t len = sizeof sa;
      const ssize_t n = recvfrom(fds[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &len);
      if (n < 0 || silent_) continue;
      const bool fromFront = fds[i].fd == frontFd_;
      held.push(Held{Clock::now() + std::chrono::microseconds(delay(random)), order++, fromFront ? backFd_ : frontFd_,
                     fromFront, std::vector<char>(buffer.begin(), buffer.begin() + n)});
    }
    while (!held.empty() && held.top().due <= Clock::now()) {
      const Held& next = held.top();
      sockaddr_in to{};
      (next.toBack ? b_ : a_).ToSockaddr(&to);
      sendto(next.outFd, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      ++forwarded_;
      held.pop();
    }
  }
}
