#include "servers/stun/StunServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "Tessel/net/stun/StunMessages.h"

namespace TestServers {
namespace {

using Netlib::SocketAddress;
constexpr size_t kHeader = STUN::kStunHeaderSize;

sockaddr_in ToSockaddr(const SocketAddress& a) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = a.NetAddress();
  sa.sin_port = a.NetPort();
  return sa;
}

SocketAddress FromSockaddr(const sockaddr_in& sa) {
  return SocketAddress(ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port));
}

int BoundSocket(const std::string& host, uint16_t port, SocketAddress& bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("stun test server: socket failed");
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &sa.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    throw std::runtime_error("stun test server: cannot bind " + host + ":" + std::to_string(port));
  }
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  bound = FromSockaddr(sa);
  return fd;
}

StunServer::Bytes Encode(STUN::StunData& record, int receiver, int session) {
  FillStunHeader(STUN::kModePlain, 0, receiver, session, &record);
  StunServer::Bytes bytes(record.GetSize() + kHeader);
  STUN::SaveData(record, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

StunServer::StunServer(const Options& options) : options_(options), loss_(options.lossSeed) {
  fd_ = BoundSocket(options.host, options.port, address_);
  try {
    sink_ = BoundSocket(options.host, 0, sinkAddress_);
    for (int slot = 0; slot < 2 && options.forwardDirect; ++slot)
      forwarders_[slot] = BoundSocket(options.host, 0, forwarderAddress_[slot]);
  } catch (...) {
    for (int fd : {fd_, sink_, forwarders_[0], forwarders_[1]})
      if (fd >= 0) close(fd);
    throw;
  }
  thread_ = std::thread(&StunServer::Run, this);
}

StunServer::~StunServer() {
  stop_ = true;
  thread_.join();
  for (int fd : forwarders_)
    if (fd >= 0) close(fd);
  close(sink_);
  close(fd_);
}

std::vector<StunServer::Datagram> StunServer::Received() const {
  std::lock_guard<std::mutex> hold(lock_);
  return received_;
}

std::vector<StunServer::Datagram> StunServer::Relayed() const {
  std::lock_guard<std::mutex> hold(lock_);
  return relayed_;
}

void StunServer::Run() {
  while (!stop_) {
    pollfd fds[4] = {{fd_, POLLIN, 0}, {sink_, POLLIN, 0}, {forwarders_[0], POLLIN, 0}, {forwarders_[1], POLLIN, 0}};
    const nfds_t count = options_.forwardDirect ? 4 : 2;
    if (poll(fds, count, 50) <= 0) continue;
    if (fds[0].revents & POLLIN) ReadSocket();
    if (fds[1].revents & POLLIN) {
      uint8_t swallowed[4096];
      if (recv(sink_, swallowed, sizeof swallowed, 0) >= 0) ++swallowed_;
    }
    for (int slot = 0; slot < 2 && options_.forwardDirect; ++slot)
      if (fds[2 + slot].revents & POLLIN) ReadForwarder(slot);
  }
}

void StunServer::ReadSocket() {
  Bytes bytes(4096);
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  const ssize_t n = recvfrom(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), &len);
  if (n < 0) return;
  bytes.resize(static_cast<size_t>(n));
  OnDatagram(FromSockaddr(sa), bytes);
}

void StunServer::OnDatagram(const SocketAddress& from, const Bytes& bytes) {
  if (bytes.size() < kHeader) return;
  const STUN::StunHeader h = STUN::StunHeader::Read(bytes.data());
  if (h.magic != STUN::kStunMagic) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    received_.push_back(Datagram{from, bytes});
  }
  if (h.receiver != 0) {
    // Relayed datagrams are acknowledged by their receiver, not here: only it knows they arrived.
    if (h.type == STUN::StunKeep::kType || h.type == STUN::DataPackage::kType) Relay(bytes, h);
    return;
  }
  if (h.mode == STUN::kModeAcked) {
    Bytes ack(kHeader);
    STUN::AckOf(h).Write(ack.data());
    Send(from, ack);
  }
  if (h.type == STUN::JoinStunPair2::kType) OnJoin(from, bytes, h);
}

void StunServer::OnJoin(const SocketAddress& from, const Bytes& bytes, const STUN::StunHeader& h) {
  STUN::JoinStunPair2 join;
  if (!STUN::LoadData(join, bytes.data(), bytes.size())) return;
  Member member;
  member.id = h.sender;
  member.seen = from;
  if (join.a_id == h.sender) {
    member.slot = 1;
    member.reported = Netlib::SocketAddress::FromNet(join.a_private_ip, join.a_private_port);
  } else if (join.b_id == h.sender) {
    member.slot = 2;
    member.reported = Netlib::SocketAddress::FromNet(join.b_private_ip, join.b_private_port);
  } else {
    return;
  }
  std::vector<Member> members;
  bool both = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Member>& joined = sessions_[h.session];
    bool known = false;
    for (Member& m : joined) {
      if (m.id != member.id) continue;
      m = member;
      known = true;
    }
    if (!known && joined.size() == 2) return;
    if (!known) joined.push_back(member);
    members = joined;
    both = !known && joined.size() == 2;
  }
  if (members.size() < 2) return;
  // Member A is the one that filled slot A; when both claim one slot, the first to join is A.
  const bool swapped = members[0].slot == 2 && members[1].slot != 2;
  const Member& a = swapped ? members[1] : members[0];
  const Member& b = swapped ? members[0] : members[1];
  if (both) {
    Answer(h.session, a, a, b);
    Answer(h.session, b, a, b);
  } else {
    Answer(h.session, member, a, b);
  }
}

SocketAddress StunServer::Announced(const Member& m, const SocketAddress& address) const {
  if (options_.dropHandshakes) return sinkAddress_;
  if (options_.forwardDirect) return forwarderAddress_[m.slot == 2 ? 1 : 0];
  return address;
}

void StunServer::Answer(int session, const Member& to, const Member& a, const Member& b) {
  if (options_.forwardDirect) {
    std::lock_guard<std::mutex> hold(lock_);
    if (forwardSession_ == 0) forwardSession_ = session;
    if (forwardSession_ == session) {
      forwardTo_[0] = a.seen;
      forwardTo_[1] = b.seen;
    }
  }
  const SocketAddress aPublic = Announced(a, a.seen);
  const SocketAddress bPublic = Announced(b, b.seen);
  const SocketAddress aPrivate = Announced(a, a.reported);
  const SocketAddress bPrivate = Announced(b, b.reported);
  if (options_.answerPair) {
    STUN::JoinStunPair pair;
    pair.a_id = a.id;
    pair.a_public_ip = aPublic.NetAddress();
    pair.a_public_port = aPublic.NetPort();
    pair.a_private_port = aPrivate.NetPort();
    pair.b_id = b.id;
    pair.b_public_ip = bPublic.NetAddress();
    pair.b_public_port = bPublic.NetPort();
    pair.b_private_port = bPrivate.NetPort();
    Send(to.seen, Encode(pair, to.id, session));
    return;
  }
  STUN::JoinStunPair2 pair;
  pair.a_id = a.id;
  pair.a_public_ip = aPublic.NetAddress();
  pair.a_public_port = aPublic.NetPort();
  pair.a_private_ip = aPrivate.NetAddress();
  pair.a_private_port = aPrivate.NetPort();
  pair.b_id = b.id;
  pair.b_public_ip = bPublic.NetAddress();
  pair.b_public_port = bPublic.NetPort();
  pair.b_private_ip = bPrivate.NetAddress();
  pair.b_private_port = bPrivate.NetPort();
  Send(to.seen, Encode(pair, to.id, session));
}

void StunServer::Relay(const Bytes& bytes, const STUN::StunHeader& h) {
  SocketAddress to;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = sessions_.find(h.session);
    if (it == sessions_.end()) return;
    bool found = false;
    for (const Member& m : it->second) {
      if (m.id != h.receiver) continue;
      to = m.seen;
      found = true;
    }
    if (!found) return;
    relayed_.push_back(Datagram{to, bytes});
  }
  if (PassData(h)) Send(to, bytes);
}

bool StunServer::PassData(const STUN::StunHeader& h) {
  if (h.type != STUN::DataPackage::kType) return true;
  bool lose = silent_.load();
  if (!lose && options_.lossPercent > 0) {
    std::lock_guard<std::mutex> hold(lock_);
    lose = static_cast<int>(loss_() % 100) < options_.lossPercent;
  }
  ++(lose ? lost_ : passed_);
  return !lose;
}

// What reaches the forwarder announced for one member goes on to that member, from the address
// announced for the other, so it looks like the other's direct datagram.
void StunServer::ReadForwarder(int slot) {
  Bytes bytes(4096);
  const ssize_t n = recv(forwarders_[slot], bytes.data(), bytes.size(), 0);
  if (n < static_cast<ssize_t>(kHeader)) return;
  bytes.resize(static_cast<size_t>(n));
  SocketAddress to;
  {
    std::lock_guard<std::mutex> hold(lock_);
    to = forwardTo_[slot];
  }
  if (to.HostPort() == 0 || !PassData(STUN::StunHeader::Read(bytes.data()))) return;
  const sockaddr_in sa = ToSockaddr(to);
  sendto(forwarders_[1 - slot], bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
}

void StunServer::Send(const SocketAddress& to, const Bytes& bytes) {
  const sockaddr_in sa = ToSockaddr(to);
  sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
}

}  // namespace TestServers
