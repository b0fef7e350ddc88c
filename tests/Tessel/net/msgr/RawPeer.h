// A messenger peer on a bare UDP socket of loopback, for tests: it sends what it is given from
// its own port and keeps what arrives, acknowledging nothing unless told to.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace MsgrTest {

using Bytes = std::vector<uint8_t>;

class RawPeer {
 public:
  RawPeer() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  }
  ~RawPeer() { close(fd_); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;
  Netlib::SocketAddress Address() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
    return Netlib::SocketAddress::FromSockaddr(sa);
  }
  void Send(const Netlib::SocketAddress& to, const Bytes& bytes) const {
    sockaddr_in sa{};
    to.ToSockaddr(&sa);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  }
  // Everything that arrived so far, acknowledgements left out (and counted).
  const std::vector<Bytes>& Received() {
    Bytes buffer(4096);
    for (ssize_t n; (n = recv(fd_, buffer.data(), buffer.size(), 0)) >= 0;) {
      if (n < 40) continue;
      const Bytes datagram(buffer.begin(), buffer.begin() + n);
      if (MSGR::ReadMsgrHeader(datagram.data()).kind == MSGR::kMsgrAck) {
        ++acks_;
      } else {
        received_.push_back(datagram);
      }
    }
    return received_;
  }
  size_t Acks() {
    Received();
    return acks_;
  }
  bool Holds(size_t n) {
    return TestEnv::WaitFor([&] { return Received().size() >= n; }) && Received().size() == n;
  }

 private:
  int fd_ = -1;
  std::vector<Bytes> received_;
  size_t acks_ = 0;
};

// A record as a datagram of that kind, sender, target and sequence.

template <class Record>
inline Bytes Datagram(Record& record, uint16_t kind, int sender, int target, uint32_t sequence) {
  FillMsgrHeader(kind, sender, target, &record);
  MSGR::MsgrHeader header = MSGR::HeaderOf(record);
  header.sequence = sequence;
  MSGR::WriteMsgrHeader(header, record.header);
  Bytes bytes(40 + record.GetSize());
  MSGR::SaveData(record, bytes.data(), bytes.size());
  return bytes;
}

// The acknowledgement of a datagram, by `sender`.
inline Bytes AckOf(const Bytes& datagram, int sender) {
  MSGR::MsgrHeader header = MSGR::ReadMsgrHeader(datagram.data());
  header.kind = MSGR::kMsgrAck;
  header.length = 40;
  header.target = header.sender;
  header.sender = sender;
  Bytes ack(40);
  MSGR::WriteMsgrHeader(header, ack.data());
  return ack;
}

}  // namespace MsgrTest
