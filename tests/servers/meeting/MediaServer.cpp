#include "servers/meeting/MediaServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/kernel/Clock.h"
#include "Tessel/net/engine/TuFrame.h"
#include "servers/relay/PosixSockets.h"

namespace TestServers {
namespace {

using Netlib::TuHeader;
constexpr size_t kMediaHeader = 28;

constexpr uint32_t kLongestBlock = 16 * 1024 * 1024;

bool IsControl(uint32_t type) { return type == 3 || type == 4 || type == 9 || type == 10; }

constexpr uint32_t kRegistration = 32, kHeartbeat = 14, kLeave = 33;

}  // namespace

MediaServer::MediaServer(const std::string& host) {
  udp_ = BoundSocket(SOCK_DGRAM, host, 0, &udpAddress_);
  listener_ = BoundSocket(SOCK_STREAM, host, 0, &tcpAddress_);
  netwireListener_ = BoundSocket(SOCK_STREAM, host, 0, &netwireAddress_);
  streamUdp_ = BoundSocket(SOCK_DGRAM, host, 0, &streamAddress_);
  streamAddress_.SetSecondPort(streamAddress_.HostPort());
}

MediaServer::~MediaServer() {
  for (const auto& stream : streams_) close(stream.first);
  close(listener_);
  close(netwireListener_);
  close(udp_);
  close(streamUdp_);
}

void MediaServer::AddFds(std::vector<pollfd>* fds) const {
  fds->push_back({udp_, POLLIN, 0});
  fds->push_back({listener_, POLLIN, 0});
  fds->push_back({netwireListener_, POLLIN, 0});
  fds->push_back({streamUdp_, POLLIN, 0});
  for (const auto& stream : streams_) fds->push_back({stream.first, POLLIN, 0});
}

void MediaServer::Serve(const std::vector<pollfd>& fds) {
  if (const int dropped = dropping_.exchange(0)) {
    auto member = members_.find(dropped);
    if (member != members_.end() && member->second.fd >= 0) shutdown(member->second.fd, SHUT_RDWR);
  }
  UdpStreamHost::Outputs due;
  streams_over_udp_.Tick(Platform::GetClock().NowMs(), &due);
  Handle(due);
  for (const pollfd& fd : fds) {
    if (!fd.revents) continue;
    if (fd.fd == udp_) {
      ReadDatagram();
    } else if (fd.fd == streamUdp_) {
      ReadStreamDatagram();
    } else if (fd.fd == listener_ || fd.fd == netwireListener_) {
      const int accepted = accept4(fd.fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted >= 0) streams_[accepted].netwire = fd.fd == netwireListener_;
    } else if (streams_.count(fd.fd) && !ReadStream(fd.fd, streams_[fd.fd])) {
      close(fd.fd);
      streams_.erase(fd.fd);
      for (auto member = members_.begin(); member != members_.end();) {
        member = member->second.fd == fd.fd ? members_.erase(member) : std::next(member);
      }
    }
  }
}

void MediaServer::ReadDatagram() {
  char datagram[65536];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t got = recvfrom(udp_, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &size);
  if (got > 0) Packet(-1, FromSockaddr(from), datagram, static_cast<size_t>(got));
}

void MediaServer::ReadStreamDatagram() {
  char datagram[65536];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t got = recvfrom(streamUdp_, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &size);
  if (got <= 0) return;
  UdpStreamHost::Outputs outputs;
  streams_over_udp_.Receive({from.sin_addr.s_addr, from.sin_port}, datagram, static_cast<size_t>(got),
                            Platform::GetClock().NowMs(), &outputs);
  Handle(outputs);
}

void MediaServer::Handle(UdpStreamHost::Outputs& outputs) {
  for (auto& [peer, output] : outputs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = peer.address;
    to.sin_port = peer.port;
    for (const std::string& datagram : output.datagrams) {
      sendto(streamUdp_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    const Netlib::SocketAddress from = FromSockaddr(to);
    for (const std::string& block : output.blocks) Packet(kOverStream, from, block.data(), block.size());
    if (!output.lost) continue;
    for (auto member = members_.begin(); member != members_.end();) {
      const bool gone = member->second.fd == kOverStream && member->second.address == from;
      member = gone ? members_.erase(member) : std::next(member);
    }
  }
}

bool MediaServer::ReadStream(int fd, Stream& stream) {
  char chunk[65536];
  const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  std::string& pending = stream.pending;
  pending.append(chunk, static_cast<size_t>(got));
  while (stream.netwire && pending.size() >= 4) {
    const uint32_t size = ReadLe(pending.data(), 4);
    if (size == 0 || size > kLongestBlock) return false;
    if (pending.size() < 4 + size) return true;
    Packet(fd, Netlib::SocketAddress(), pending.data() + 4, size);
    pending.erase(0, 4 + size);
  }
  while (!stream.netwire && pending.size() >= TuHeader::kHeaderSize) {
    const uint32_t total = TuHeader::TotalOf(pending.data());
    if (!TuHeader::HasMagic(pending.data()) || total < TuHeader::kHeaderSize || total > 65535) return false;
    if (pending.size() < total) break;
    Packet(fd, Netlib::SocketAddress(), pending.data() + TuHeader::kHeaderSize, total - TuHeader::kHeaderSize);
    pending.erase(0, total);
  }
  return true;
}

void MediaServer::Packet(int fd, const Netlib::SocketAddress& from, const char* data, size_t length) {
  if (length < kMediaHeader || ReadLe(data, 2) != 0x5852) return;
  const uint32_t type = ReadLe(data + 6, 2);
  const int sender = static_cast<int>(ReadLe(data + 16, 4));
  const int meetId = static_cast<int>(ReadLe(data + 20, 4));
  if (IsControl(type) || type == kRegistration) {
    if (type == kRegistration) ++registrations_;
    members_[sender] = Member{meetId, fd, from};
    return;
  }
  if (type == kLeave) {
    members_.erase(sender);
    return;
  }
  if (type == kHeartbeat) return;
  if (type != 1 && type != 7) return;
  for (const auto& [userId, member] : members_) {
    if (userId == sender || member.meetId != meetId) continue;
    SendTo(member, data, length);
    ++relayed_;
  }
}

void MediaServer::SendTo(const Member& member, const char* data, size_t length) {
  if (member.fd == kOverStream) {
    const sockaddr_in to = ToSockaddr(member.address);
    UdpStreamHost::Outputs outputs;
    streams_over_udp_.Send({to.sin_addr.s_addr, to.sin_port}, data, length, false, Platform::GetClock().NowMs(),
                           &outputs);
    Handle(outputs);
    return;
  }
  if (member.fd < 0) {
    const sockaddr_in to = ToSockaddr(member.address);
    sendto(udp_, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return;
  }
  if (streams_[member.fd].netwire) {
    std::string block(4, '\0');
    WriteLe(&block[0], static_cast<uint32_t>(length), 4);
    block.append(data, length);
    SendAll(member.fd, block.data(), block.size());
    return;
  }
  std::string frame(TuHeader::kHeaderSize, '\0');
  TuHeader::Write(&frame[0], static_cast<uint32_t>(TuHeader::kHeaderSize + length), udpAddress_);
  frame.append(data, length);
  SendAll(member.fd, frame.data(), frame.size());
}

}  // namespace TestServers
