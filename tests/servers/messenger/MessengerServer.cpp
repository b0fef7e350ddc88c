#include "servers/messenger/MessengerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "Tessel/net/msgr/MsgrMessages.h"

namespace TestServers {
namespace {

constexpr size_t kHeader = MSGR::MsgrData::kHeaderSize;
constexpr size_t kFrameHeader = 12;
constexpr uint32_t kLargestFrame = 2000;

sockaddr_in ToSockaddr(const Netlib::SocketAddress& a) {
  sockaddr_in sa{};
  a.ToSockaddr(&sa);
  return sa;
}

Netlib::SocketAddress FromSockaddr(const sockaddr_in& sa) { return Netlib::SocketAddress::FromSockaddr(sa); }

int BoundSocket(int type, const std::string& host, uint16_t port, Netlib::SocketAddress& bound) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("messenger test server: socket failed");
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &sa.sin_addr) != 1 || bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    throw std::runtime_error("messenger test server: cannot bind " + host + ":" + std::to_string(port));
  }
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  bound = FromSockaddr(sa);
  return fd;
}

template <class T>
void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

template <class T>
T Get(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

MSGR::MsgrHeader MessengerServer::Datagram::Header() const {
  MSGR::MsgrHeader header{};
  if (bytes.size() >= kHeader) header = MSGR::ReadMsgrHeader(bytes.data());
  return header;
}

MessengerServer::MessengerServer(const std::string& host, uint16_t udpPort, uint16_t tcpPort, int serverId)
    : serverId_(serverId) {
  udp_ = BoundSocket(SOCK_DGRAM, host, udpPort, udpAddress_);
  other_ = BoundSocket(SOCK_DGRAM, host, 0, otherAddress_);
  listen_ = BoundSocket(SOCK_STREAM, host, tcpPort, tcpAddress_);
  listen(listen_, 16);
  thread_ = std::thread(&MessengerServer::Run, this);
}

MessengerServer::~MessengerServer() {
  stop_ = true;
  thread_.join();
  for (auto& relay : relays_) close(relay->fd);
  close(listen_);
  close(other_);
  close(udp_);
}

std::vector<MessengerServer::Datagram> MessengerServer::Received() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return received_;
}

std::vector<MessengerServer::Datagram> MessengerServer::Sent() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return sent_;
}

std::vector<MessengerServer::Datagram> MessengerServer::Acks() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return acks_;
}

bool MessengerServer::Endpoint(int user, Netlib::SocketAddress& out) const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto it = endpoints_.find(user);
  if (it == endpoints_.end()) return false;
  out = it->second;
  return true;
}

int MessengerServer::Inject(int user, MSGR::MsgrData& record, int sender) {
  Netlib::SocketAddress to;
  if (!Endpoint(user, to)) return 0;
  FillMsgrHeaderTo(MSGR::kMsgrAcked, sender ? sender : serverId_, user, udpAddress_, &record);
  MSGR::MsgrHeader header = MSGR::HeaderOf(record);
  header.sequence = NextSequence();
  MSGR::WriteMsgrHeader(header, record.header);
  Bytes bytes(kHeader + record.GetSize());
  MSGR::SaveData(record, bytes.data(), bytes.size());
  SendTo(to, bytes);
  return static_cast<int>(header.sequence);
}

void MessengerServer::SendRaw(const Netlib::SocketAddress& to, const Bytes& bytes) { SendTo(to, bytes); }

void MessengerServer::SendRawFromOther(const Netlib::SocketAddress& to, const Bytes& bytes) { SendTo(to, bytes, true); }

void MessengerServer::CloseRelays() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  for (auto& relay : relays_) close(relay->fd);
  relays_.clear();
}

void MessengerServer::Run() {
  std::vector<pollfd> fds;  // kept across rounds: a busy server polls for every few datagrams
  while (!stop_) {
    fds.assign({{udp_, POLLIN, 0}, {listen_, POLLIN, 0}});
    {
      std::lock_guard<std::recursive_mutex> hold(lock_);
      for (auto& relay : relays_) fds.push_back({relay->fd, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents & POLLIN) ReadUdp();
    if (fds[1].revents & POLLIN) Accept();
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      std::lock_guard<std::recursive_mutex> hold(lock_);
      for (auto it = relays_.begin(); it != relays_.end(); ++it) {
        if ((*it)->fd != fds[i].fd) continue;
        if (!ReadRelay(**it)) {
          close((*it)->fd);
          relays_.erase(it);
        }
        break;
      }
    }
  }
}

// Takes every datagram waiting, a batch per call, into buffers kept for the server's life: a
// client with many records in flight is answered without a poll and a fresh 64 KiB per datagram.
void MessengerServer::ReadUdp() {
  std::vector<mmsghdr>& headers = udpBatch_.headers;
  for (;;) {
    for (size_t i = 0; i < headers.size(); ++i) {
      headers[i].msg_hdr.msg_namelen = sizeof udpBatch_.senders[i];
      headers[i].msg_hdr.msg_flags = 0;
    }
    const int n = recvmmsg(udp_, headers.data(), static_cast<unsigned>(headers.size()), MSG_DONTWAIT, nullptr);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
      const uint8_t* data = udpBatch_.buffers[static_cast<size_t>(i)].data();
      OnDatagram(FromSockaddr(udpBatch_.senders[static_cast<size_t>(i)]), Bytes(data, data + headers[i].msg_len), false);
    }
    if (static_cast<size_t>(n) < headers.size()) return;
  }
}

MessengerServer::UdpBatch::UdpBatch()
    : buffers(kSize, Bytes(65536)), senders(kSize), iovecs(kSize), headers(kSize) {
  for (size_t i = 0; i < kSize; ++i) {
    iovecs[i] = iovec{buffers[i].data(), buffers[i].size()};
    headers[i] = mmsghdr{};
    headers[i].msg_hdr.msg_name = &senders[i];
    headers[i].msg_hdr.msg_iov = &iovecs[i];
    headers[i].msg_hdr.msg_iovlen = 1;
  }
}

void MessengerServer::Accept() {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  const int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  if (fd < 0) return;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  relays_.push_back(std::unique_ptr<Relay>(new Relay{fd, FromSockaddr(sa), {}}));
}

// Frames addressed to the server are its datagrams from the relayed client; others go on by UDP.
bool MessengerServer::ReadRelay(Relay& relay) {
  uint8_t chunk[4096];
  const ssize_t n = recv(relay.fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  relayBytes_ += static_cast<size_t>(n);
  relay.pending.insert(relay.pending.end(), chunk, chunk + n);
  size_t at = 0;
  while (relay.pending.size() - at >= kFrameHeader) {
    const uint8_t* frame = relay.pending.data() + at;
    const uint32_t total = Get<uint32_t>(frame + 2);
    if (Get<uint16_t>(frame) != 0x5554 || total < kFrameHeader || total > kLargestFrame) return false;
    if (relay.pending.size() - at < total) break;
    const uint16_t port = Get<uint16_t>(frame + 6);
    const uint32_t address = Get<uint32_t>(frame + 8);
    const Bytes payload(frame + kFrameHeader, frame + total);
    at += total;
    if ((address == udpAddress_.NetAddress() && port == udpAddress_.NetPort()) || address == 0) {
      OnDatagram(relay.peer, payload, true);
    } else {
      const sockaddr_in sa = ToSockaddr(Netlib::SocketAddress::FromNet(address, port));
      sendto(udp_, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    }
  }
  relay.pending.erase(relay.pending.begin(), relay.pending.begin() + static_cast<long>(at));
  return true;
}

void MessengerServer::OnDatagram(const Netlib::SocketAddress& from, const Bytes& bytes, bool relayed) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (keepTraffic_) received_.push_back(Datagram{from, bytes, relayed});
  if (dropAll_ || bytes.size() < kHeader) return;
  const MSGR::MsgrHeader header = MSGR::ReadMsgrHeader(bytes.data());
  if (header.magic != MSGR::kMsgrMagic) return;
  if (header.kind == MSGR::kMsgrAck) {
    if (keepTraffic_) acks_.push_back(Datagram{from, bytes, relayed});
    return;
  }
  if (header.kind == MSGR::kMsgrAcked) {
    if (!dropAcks_) Acknowledge(from, header);
    if (IsRepeat(header, bytes)) return;
  }
  Learn(from, bytes, header);
  Forward(bytes, header);
}

bool MessengerServer::IsRepeat(const MSGR::MsgrHeader& header, const Bytes& bytes) {
  const std::pair<int, uint32_t> key{header.sender, header.sequence};
  const auto placed = seen_.emplace(key, bytes);
  if (!placed.second) {
    if (placed.first->second == bytes) return true;
    placed.first->second = bytes;
    return false;
  }
  seenOrder_.push_back(key);
  if (seenOrder_.size() > kSeenKept) {
    seen_.erase(seenOrder_.front());
    seenOrder_.pop_front();
  }
  return false;
}

void MessengerServer::Acknowledge(const Netlib::SocketAddress& from, const MSGR::MsgrHeader& header) {
  MSGR::MsgrHeader ack = header;
  ack.length = kHeader;
  ack.kind = MSGR::kMsgrAck;
  ack.sender = serverId_;
  ack.target = header.sender;
  ack.address = from.NetAddress();
  ack.port = from.NetPort();
  Bytes bytes(kHeader);
  MSGR::WriteMsgrHeader(ack, bytes.data());
  SendTo(from, bytes);
}

// A user is where its presence came from; the record must decode as the client would decode it.
void MessengerServer::Learn(const Netlib::SocketAddress& from, const Bytes& bytes, const MSGR::MsgrHeader& header) {
  if (header.type == MSGR::OfflineT<MSGR::MsgrData>::kType && relayPresence_ && header.target == serverId_) {
    RelayOffline(bytes, header);
    return;
  }
  if ((header.type != 7002 && header.type != 7032) || header.transfer_id != 0) return;
  std::unique_ptr<MSGR::MsgrData> record(MsgrMessageFactory(header.type));
  if (!record || !MSGR::LoadData(*record, bytes.data(), bytes.size())) return;
  const bool newcomer = endpoints_.count(header.sender) == 0 || endpoints_[header.sender] != from;
  endpoints_[header.sender] = from;
  if (relayPresence_ && header.target == serverId_) RelayPresence(bytes, header, newcomer);
}

void MessengerServer::RelayPresence(const Bytes& bytes, const MSGR::MsgrHeader& header, bool newcomer) {
  presence_[header.sender] = bytes;
  for (const auto& other : presence_) {
    if (other.first != header.sender) SendAs(other.first, bytes);
  }
  if (newcomer) GivePresence(header.sender);
}

// A user who logs off is offline for every other known user.
void MessengerServer::RelayOffline(const Bytes& bytes, const MSGR::MsgrHeader& header) {
  presence_.erase(header.sender);
  for (const auto& other : endpoints_) {
    if (other.first != header.sender) SendAs(other.first, bytes);
  }
}

void MessengerServer::GivePresence(int user) {
  for (const auto& other : presence_) {
    if (other.first != user) SendAs(user, other.second);
  }
}

// A user's record sent on to `target` as an acknowledged datagram of the server's.
void MessengerServer::SendAs(int target, Bytes bytes) {
  auto it = endpoints_.find(target);
  if (it == endpoints_.end()) return;
  MSGR::MsgrHeader out = MSGR::ReadMsgrHeader(bytes.data());
  out.target = target;
  out.kind = MSGR::kMsgrAcked;
  out.sequence = NextSequence();
  MSGR::WriteMsgrHeader(out, bytes.data());
  SendTo(it->second, bytes);
}

void MessengerServer::SetGroup(int group, const std::vector<int>& members) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  groups_[group] = members;
}

void MessengerServer::Forward(const Bytes& bytes, const MSGR::MsgrHeader& header) {
  if (header.target == serverId_ || header.target == header.sender) return;
  const auto group = groups_.find(header.target);
  if (header.type == MSGR::GroupMessageT<MSGR::MsgrData>::kType && group != groups_.end()) {
    for (int member : group->second)
      if (member != header.sender) SendAs(member, bytes);
    return;
  }
  auto it = endpoints_.find(header.target);
  if (it == endpoints_.end()) return;
  Bytes copy = bytes;
  MSGR::MsgrHeader out = header;
  if (out.kind == MSGR::kMsgrAcked || out.kind == MSGR::kMsgrReliable) {
    out.kind = MSGR::kMsgrAcked;
    out.sequence = NextSequence();
  }
  MSGR::WriteMsgrHeader(out, copy.data());
  SendTo(it->second, copy);
}

void MessengerServer::SendTo(const Netlib::SocketAddress& to, const Bytes& bytes, bool fromOther) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Netlib::SocketAddress source = fromOther ? otherAddress_ : udpAddress_;
  for (auto& relay : relays_) {
    if (relay->peer != to) continue;
    Bytes frame(kFrameHeader);
    Put<uint16_t>(frame.data(), 0x5554);
    Put<uint32_t>(frame.data() + 2, static_cast<uint32_t>(kFrameHeader + bytes.size()));
    Put<uint16_t>(frame.data() + 6, source.NetPort());
    Put<uint32_t>(frame.data() + 8, source.NetAddress());
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    send(relay->fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    if (keepTraffic_) sent_.push_back(Datagram{to, bytes, true});
    return;
  }
  const sockaddr_in sa = ToSockaddr(to);
  sendto(fromOther ? other_ : udp_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  if (keepTraffic_) sent_.push_back(Datagram{to, bytes, false});
}

}  // namespace TestServers
