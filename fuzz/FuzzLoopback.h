// The servers of the targets whose input is what a server answers: plain sockets on 127.0.0.1.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <string>

namespace Fuzz {

// A listening socket on 127.0.0.1 with a port the system chose, written to *port.
inline int ListenOnLoopback(int* port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
  listen(s, 16);
  socklen_t length = sizeof at;
  getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
  *port = ntohs(at.sin_port);
  return s;
}

// A connection whose writes go out as they are made, not held for the client's acknowledgements.
inline int AcceptNow(int listener) {
  const int s = accept(listener, nullptr, nullptr);
  const int on = 1;
  if (s >= 0) setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return s;
}

// As much as the peer takes before it goes.
inline void SendAll(int s, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t sent = send(s, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<size_t>(sent);
  }
}

}  // namespace Fuzz
