// What the meeting link tests share: the socket fixture's engine and loopback peers, meeting
// frames written by hand, and a record of what a link's callback saw.
#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Tessel/meeting/ClientInterface.h"
#include "Tessel/net/engine/SocketFixture.h"

namespace MeetLinkTest {

// A frame of `total` bytes as the meeting header declares it: magic, the total (which may lie
// about the bytes that follow), then `body` after the 20-byte header.
inline std::string Frame(const std::string& body, int64_t total = -1, uint16_t magic = 0x5852) {
  std::string bytes(20, '\0');
  const uint32_t declared = static_cast<uint32_t>(total < 0 ? static_cast<int64_t>(body.size()) + 20 : total);
  bytes[0] = static_cast<char>(magic & 0xFF);
  bytes[1] = static_cast<char>(magic >> 8);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>(declared >> (8 * i) & 0xFF);
  return bytes + body;
}

// Calls of a link's callback: the bytes, or "<end>" for the empty call.
class Calls {
 public:
  void Add(const char* data, int length) {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.push_back(data ? std::string(data, static_cast<size_t>(length)) : std::string("<end>"));
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
  }
  size_t Count() { return Seen().size(); }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.clear();
  }

 private:
  std::mutex lock_;
  std::vector<std::string> seen_;
};

// A control or audio packet as the media servers take it: the 28-byte media header (magic, total,
// type, payload length, sender, meeting), then the payload.
inline std::string MediaPacket(int type, int sender, int meetId, const std::string& payload = "") {
  std::string bytes(28, '\0');
  const auto put = [&](size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(0, 0x5852, 2);
  put(2, static_cast<uint32_t>(28 + payload.size()), 4);
  put(6, static_cast<uint32_t>(type), 2);
  put(12, static_cast<uint32_t>(payload.size()), 4);
  put(16, static_cast<uint32_t>(sender), 4);
  put(20, static_cast<uint32_t>(meetId), 4);
  return bytes + payload;
}

inline MEET::LinkBuffer Bytes(const std::string& text) {
  MEET::LinkBuffer buffer(new char[text.size()]);
  std::memcpy(buffer.get(), text.data(), text.size());
  return buffer;
}

// Exactly n bytes of a stream, or fewer when it ends first.
inline std::string RecvExactly(SOCKET s, size_t n) {
  std::string got;
  char chunk[65536];
  while (got.size() < n) {
    const int step = recv(s, chunk, static_cast<int>(std::min(sizeof chunk, n - got.size())), 0);
    if (step <= 0) break;
    got.append(chunk, static_cast<size_t>(step));
  }
  return got;
}

// A loopback UDP socket (non-blocking) standing for a media server or a stranger.
inline SOCKET Udp(Netlib::SocketAddress* address) {
  *address = SocketTest::Loopback();
  return NetHelper::CreateUdpSocket(address);
}

inline void SendTo(SOCKET s, const Netlib::SocketAddress& to, const std::string& bytes) {
  sockaddr_in at;
  to.ToSockaddr(&at);
  sendto(s, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
}

// The next datagram to s, waited for, and where it came from; empty when none came.
inline std::string ReceiveFrom(SOCKET s, Netlib::SocketAddress* from) {
  char bytes[4096];
  int got = -1;
  TestEnv::WaitFor([&] {
    sockaddr_in at{};
    int size = sizeof at;
    got = recvfrom(s, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&at), &size);
    if (got >= 0) *from = Netlib::SocketAddress::FromSockaddr(at);
    return got >= 0;
  });
  return std::string(bytes, got > 0 ? static_cast<size_t>(got) : 0);
}

}  // namespace MeetLinkTest
