// Plain blocking loopback sockets for the meeting and relay test servers: made, bound, and
// converted to and from the client's endpoint record.
#pragma once

#include <netinet/in.h>

#include <string>

#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

sockaddr_in ToSockaddr(const Netlib::SocketAddress& address);
Netlib::SocketAddress FromSockaddr(const sockaddr_in& address);

// A socket of `type` (SOCK_STREAM listening, or SOCK_DGRAM) bound to host:port, its bound
// address written to *bound. Throws std::runtime_error when that fails.
int BoundSocket(int type, const std::string& host, uint16_t port, Netlib::SocketAddress* bound);

// Every byte, or false once the peer is gone.
bool SendAll(int fd, const char* data, size_t length);

// The little-endian integers of the wire headers.
uint32_t ReadLe(const char* at, int bytes);
void WriteLe(char* at, uint32_t value, int bytes);

}  // namespace TestServers
