#include "servers/cast/CastServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "Tessel/KivoCast2/CastPackets.h"
#include "servers/relay/PosixSockets.h"

namespace TestServers {

CastServer::CastServer(const std::string& host, uint16_t port) {
  socket_ = BoundSocket(SOCK_DGRAM, host, port, &address_);
  thread_ = std::thread(&CastServer::Run, this);
}

CastServer::~CastServer() {
  stop_ = true;
  thread_.join();
  close(socket_);
}

size_t CastServer::Members(uint32_t session) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = sessions_.find(session);
  return found == sessions_.end() ? 0 : found->second.size();
}

void CastServer::Run() {
  std::vector<unsigned char> datagram(65536);
  while (!stop_) {
    pollfd fd{socket_, POLLIN, 0};
    if (poll(&fd, 1, 20) <= 0) continue;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = recvfrom(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                 &length);
    if (got > 0) Handle(datagram.data(), static_cast<int>(got), FromSockaddr(from));
  }
}

void CastServer::Handle(const unsigned char* data, int length, const Netlib::SocketAddress& from) {
  uint16_t type = 0;
  uint32_t user = 0, session = 0;
  if (!KivoCast::ReadControlPacket(data, length, &type, &user, &session)) return;
  const std::pair<uint32_t, uint16_t> member{from.NetAddress(), from.NetPort()};
  std::lock_guard<std::mutex> guard(lock_);
  if (type == KivoCast::kTypeJoin) {
    sessions_[session].insert(member);
    ++joins_;
  } else if (type == KivoCast::kTypeLeave) {
    sessions_[session].erase(member);
    ++leaves_;
  } else if (type == KivoCast::kTypeFragment) {
    for (const auto& other : sessions_[session]) {
      if (other == member) continue;
      const sockaddr_in to = ToSockaddr(Netlib::SocketAddress::FromNet(other.first, other.second));
      sendto(socket_, data, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      ++forwarded_;
    }
  }
}

}  // namespace TestServers
