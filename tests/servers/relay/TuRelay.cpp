#include "servers/relay/TuRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Tessel/net/engine/TuFrame.h"
#include "servers/relay/PosixSockets.h"

namespace TestServers {

using Netlib::TuHeader;

TuRelay::TuRelay(const std::string& host, uint16_t port) {
  listener_ = BoundSocket(SOCK_STREAM, host, port, &address_);
  thread_ = std::thread(&TuRelay::Run, this);
}

TuRelay::~TuRelay() {
  stop_ = true;
  thread_.join();
  while (!clients_.empty()) Drop(clients_.begin()->first);
  close(listener_);
}

void TuRelay::Run() {
  while (!stop_) {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (const auto& [fd, client] : clients_) {
      fds.push_back({fd, POLLIN, 0});
      fds.push_back({client.udp, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents) Accept();
    for (size_t i = 1; i + 1 < fds.size(); i += 2) {
      auto found = clients_.find(fds[i].fd);
      if (found == clients_.end()) continue;
      if (fds[i + 1].revents & POLLIN) ReadDatagram(fds[i].fd, found->second);
      if (fds[i].revents && !ReadStream(fds[i].fd, found->second)) Drop(fds[i].fd);
    }
  }
}

void TuRelay::Accept() {
  const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  Netlib::SocketAddress bound;
  Client client;
  client.udp = BoundSocket(SOCK_DGRAM, "127.0.0.1", 0, &bound);
  clients_[fd] = client;
}

bool TuRelay::ReadStream(int fd, Client& client) {
  char chunk[65536];
  const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  client.pending.append(chunk, static_cast<size_t>(got));
  while (client.pending.size() >= TuHeader::kHeaderSize) {
    const char* header = client.pending.data();
    const uint32_t total = TuHeader::TotalOf(header);
    if (!TuHeader::HasMagic(header) || total < TuHeader::kHeaderSize || total > 65535) return false;
    if (client.pending.size() < total) break;
    const Netlib::SocketAddress to = TuHeader::AddressOf(header);
    if ((to.HostAddress() >> 24) == 127 && to.NetPort() != 0) {
      const sockaddr_in at = ToSockaddr(to);
      sendto(client.udp, header + TuHeader::kHeaderSize, total - TuHeader::kHeaderSize, 0,
             reinterpret_cast<const sockaddr*>(&at), sizeof at);
      ++forwarded_;
    } else {
      ++refused_;
    }
    client.pending.erase(0, total);
  }
  return true;
}

void TuRelay::ReadDatagram(int fd, Client& client) {
  char datagram[65536];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t got = recvfrom(client.udp, datagram + TuHeader::kHeaderSize, sizeof datagram - TuHeader::kHeaderSize,
                               0, reinterpret_cast<sockaddr*>(&from), &length);
  if (got < 0) return;
  const uint32_t total = static_cast<uint32_t>(got) + TuHeader::kHeaderSize;
  TuHeader::Write(datagram, total, FromSockaddr(from));
  SendAll(fd, datagram, total);
}

void TuRelay::Drop(int fd) {
  close(clients_[fd].udp);
  close(fd);
  clients_.erase(fd);
}

}  // namespace TestServers
