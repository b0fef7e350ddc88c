// An IPv4 endpoint: the address and the port, both held in network byte order as a socket
// address carries them, so they can be copied into and out of wire headers unchanged.
#pragma once

#include <cstdint>
#include <string>

struct sockaddr_in;

namespace Netlib {

class SocketAddress {
 public:
  // 0.0.0.0 port 0.
  SocketAddress() = default;
  // Address and port in host byte order (0x0A000005 is 10.0.0.5).
  SocketAddress(uint32_t hostAddress, uint16_t hostPort);
  // "a.b.c.d:port"; a text of any other form gives 0.0.0.0 port 0.
  explicit SocketAddress(const std::string& text);

  // Reads "a.b.c.d:port" (four decimal parts 0 to 255, a decimal port up to 65535) into the
  // address; false, and the address left as it was, for any other text.
  bool Parse(const std::string& text);

  // The dotted address, a colon and the decimal port ("%s:%d"), as logs and stored rows show it.
  std::string ToString() const;

  // Address and port already in network byte order, as a socket or a wire header holds them.
  static SocketAddress FromNet(uint32_t netAddress, uint16_t netPort);
  // The address and port of an AF_INET record, unchanged.
  static SocketAddress FromSockaddr(const sockaddr_in& record);
  // An AF_INET record of this address and port, its other bytes zero.
  void ToSockaddr(sockaddr_in* record) const;

  // Network byte order, as in a sockaddr_in.
  uint32_t NetAddress() const { return address_; }
  uint16_t NetPort() const { return port_; }
  uint32_t HostAddress() const;
  uint16_t HostPort() const;

  // A second number the endpoint carries beside its port (a media server's TCP port, host
  // order); not part of the address, so neither equality nor the text form looks at it.
  uint16_t SecondPort() const { return second_; }
  void SetSecondPort(uint16_t port) { second_ = port; }

  bool operator==(const SocketAddress& o) const { return address_ == o.address_ && port_ == o.port_; }
  bool operator!=(const SocketAddress& o) const { return !(*this == o); }

 private:
  uint32_t address_ = 0;
  uint16_t port_ = 0;
  uint16_t second_ = 0;
};

}  // namespace Netlib
