// The far end of a socket library connection in tests: a loopback listener and blocking blocks,
// each behind its u32 little-endian length, as the library frames them on TCP.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/winsock/Sockets.h"

namespace NetwirePeer {

class Listener {
 public:
  Listener() {
    socket_ = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
    at_.sin_family = AF_INET;
    at_.sin_addr.s_addr = htonl(0x7F000001);
    bind(socket_, reinterpret_cast<sockaddr*>(&at_), sizeof at_);
    listen(socket_, 8);
    int size = sizeof at_;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&at_), &size);
  }
  ~Listener() {
    for (SOCKET s : accepted_) closesocket(s);
    closesocket(socket_);
  }
  // Network order, as the library's parameters take them.
  uint32_t NetAddress() const { return at_.sin_addr.s_addr; }
  uint16_t NetPort() const { return at_.sin_port; }
  SOCKET Accept() {
    const SOCKET s = accept(socket_, nullptr, nullptr);
    accepted_.push_back(s);
    return s;
  }
  // Closes an accepted connection, so the library's side sees it lost.
  void Drop(SOCKET s) {
    closesocket(s);
    accepted_.erase(std::remove(accepted_.begin(), accepted_.end(), s), accepted_.end());
  }

 private:
  SOCKET socket_;
  sockaddr_in at_{};
  std::vector<SOCKET> accepted_;
};

inline bool RecvAll(SOCKET s, char* data, size_t length) {
  while (length > 0) {
    const int got = recv(s, data, static_cast<int>(length), 0);
    if (got <= 0) return false;
    data += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

// The next block, or "<closed>".
inline std::string ReadBlock(SOCKET s) {
  char length[4];
  if (!RecvAll(s, length, 4)) return "<closed>";
  uint32_t size = 0;
  for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(length[i]);
  std::string block(size, '\0');
  if (!RecvAll(s, &block[0], size)) return "<closed>";
  return block;
}

inline void WriteBlock(SOCKET s, const std::string& block) {
  std::string framed(4, '\0');
  for (int i = 0; i < 4; ++i) framed[i] = static_cast<char>(static_cast<uint32_t>(block.size()) >> (8 * i) & 0xFF);
  framed += block;
  ASSERT_EQ(send(s, framed.data(), static_cast<int>(framed.size()), 0), static_cast<int>(framed.size()));
}

}  // namespace NetwirePeer
