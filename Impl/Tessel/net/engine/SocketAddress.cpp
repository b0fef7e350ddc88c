#include "Tessel/net/engine/SocketAddress.h"

#include <cstring>

#include "Platform/winsock/Sockets.h"

namespace Netlib {
namespace {

// Network byte order is the order of the bytes in memory, whatever the machine's own order.
uint32_t ToNet32(uint32_t host) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(host >> 24), static_cast<unsigned char>(host >> 16),
                                  static_cast<unsigned char>(host >> 8), static_cast<unsigned char>(host)};
  uint32_t net;
  std::memcpy(&net, bytes, sizeof net);
  return net;
}

uint32_t ToHost32(uint32_t net) {
  unsigned char bytes[4];
  std::memcpy(bytes, &net, sizeof bytes);
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint16_t ToNet16(uint16_t host) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(host >> 8), static_cast<unsigned char>(host)};
  uint16_t net;
  std::memcpy(&net, bytes, sizeof net);
  return net;
}

uint16_t ToHost16(uint16_t net) {
  unsigned char bytes[2];
  std::memcpy(bytes, &net, sizeof bytes);
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// A decimal number of 1 to 5 digits, no sign, no blanks, at most `max`; advances `p` past it.
bool ReadNumber(const char*& p, const char* end, uint32_t max, uint32_t& value) {
  const char* start = p;
  value = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - start < 5) value = value * 10 + static_cast<uint32_t>(*p++ - '0');
  return p > start && value <= max && (p == end || *p < '0' || *p > '9');
}

}  // namespace

SocketAddress::SocketAddress(uint32_t hostAddress, uint16_t hostPort)
    : address_(ToNet32(hostAddress)), port_(ToNet16(hostPort)) {}

SocketAddress::SocketAddress(const std::string& text) { Parse(text); }

bool SocketAddress::Parse(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    uint32_t value;
    if (!ReadNumber(p, end, 255, value)) return false;
    address = address << 8 | value;
    if (p == end || *p++ != (part < 3 ? '.' : ':')) return false;
  }
  uint32_t port;
  if (!ReadNumber(p, end, 65535, port) || p != end) return false;
  *this = SocketAddress(address, static_cast<uint16_t>(port));
  return true;
}

std::string SocketAddress::ToString() const {
  const uint32_t a = HostAddress();
  return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." +
         std::to_string(a & 0xFF) + ":" + std::to_string(HostPort());
}

SocketAddress SocketAddress::FromNet(uint32_t netAddress, uint16_t netPort) {
  SocketAddress address;
  address.address_ = netAddress;
  address.port_ = netPort;
  return address;
}

SocketAddress SocketAddress::FromSockaddr(const sockaddr_in& record) {
  return FromNet(record.sin_addr.s_addr, record.sin_port);
}

void SocketAddress::ToSockaddr(sockaddr_in* record) const {
  std::memset(record, 0, sizeof *record);
  record->sin_family = AF_INET;
  record->sin_addr.s_addr = address_;
  record->sin_port = port_;
}

uint32_t SocketAddress::HostAddress() const { return ToHost32(address_); }

uint16_t SocketAddress::HostPort() const { return ToHost16(port_); }

}  // namespace Netlib
