#include "servers/messenger/LossyPath.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace TestServers {
namespace {

int LoopbackSocket(Netlib::SocketAddress* bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw std::runtime_error("lossy path: socket failed");
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    close(fd);
    throw std::runtime_error("lossy path: cannot bind on loopback");
  }
  *bound = Netlib::SocketAddress::FromSockaddr(sa);
  return fd;
}

uint64_t KeyOf(const Netlib::SocketAddress& a) { return (uint64_t{a.NetAddress()} << 16) | a.NetPort(); }

}  // namespace

LossyPath::LossyPath(const Netlib::SocketAddress& server, int lossPercent, uint32_t seed)
    : server_(server), lossPercent_(lossPercent), random_(seed) {
  front_ = LoopbackSocket(&address_);
  thread_ = std::thread(&LossyPath::Run, this);
}

LossyPath::~LossyPath() {
  stop_ = true;
  thread_.join();
  for (const auto& client : clients_) close(client.second.fd);
  close(front_);
}

bool LossyPath::Drop() { return static_cast<int>(random_() % 100) < lossPercent_; }

int LossyPath::SocketTowardsServer(const Netlib::SocketAddress& client) {
  auto it = clients_.find(KeyOf(client));
  if (it != clients_.end()) return it->second.fd;
  Netlib::SocketAddress bound;
  const int fd = LoopbackSocket(&bound);
  clients_[KeyOf(client)] = Client{client, fd};
  return fd;
}

void LossyPath::Run() {
  std::vector<pollfd> fds;
  std::vector<Netlib::SocketAddress> owners;  // the client behind each socket past the first
  while (!stop_) {
    fds.assign({{front_, POLLIN, 0}});
    owners.clear();
    for (const auto& client : clients_) {
      fds.push_back({client.second.fd, POLLIN, 0});
      owners.push_back(client.second.address);
    }
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents & POLLIN) Pass(front_, -1, server_);
    for (size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents & POLLIN) Pass(fds[i].fd, front_, owners[i - 1]);
    }
  }
}

// From the clients' side (`out` -1) each datagram leaves by its client's own socket to the server;
// from the server's side it goes back to the client from the path's address.
void LossyPath::Pass(int fd, int out, const Netlib::SocketAddress& to) {
  std::vector<uint8_t> buffer(65536);
  for (;;) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return;
    if (Drop()) {
      ++dropped_;
      continue;
    }
    const int via = out >= 0 ? out : SocketTowardsServer(Netlib::SocketAddress::FromSockaddr(from));
    sockaddr_in sa{};
    to.ToSockaddr(&sa);
    sendto(via, buffer.data(), static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    ++passed_;
  }
}

}  // namespace TestServers
