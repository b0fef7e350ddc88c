#include "Tessel/net/StunEndpoint.h"

#include <cstdio>

namespace STUN {

std::string Endpoint::ToString() const {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&ip);
  const unsigned hostPort = static_cast<unsigned>((port >> 8) | ((port & 0xFF) << 8));
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], hostPort);
  return text;
}

}  // namespace STUN
