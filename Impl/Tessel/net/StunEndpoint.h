// An IPv4 endpoint of the NAT-traversal session, both numbers in network byte order.
#pragma once

#include <cstdint>
#include <string>

namespace STUN {

struct Endpoint {
  uint32_t ip = 0;
  uint16_t port = 0;
  bool operator==(const Endpoint& o) const { return ip == o.ip && port == o.port; }
  bool operator!=(const Endpoint& o) const { return !(*this == o); }
  // Dotted address, colon, port.
  std::string ToString() const;
};

}  // namespace STUN
