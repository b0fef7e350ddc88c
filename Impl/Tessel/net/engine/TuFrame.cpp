#include "Tessel/net/engine/TuFrame.h"

#include <cstring>

namespace Netlib {
namespace {

uint32_t ReadLe(const char* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(at[i]);
  return value;
}

void WriteLe(char* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) at[i] = static_cast<char>(value & 0xFF);
}

}  // namespace

bool TuHeader::HasMagic(const char* header) { return ReadLe(header, 2) == kMagic; }

uint32_t TuHeader::TotalOf(const char* header) { return ReadLe(header + 2, 4); }

SocketAddress TuHeader::AddressOf(const char* header) {
  uint16_t port;
  uint32_t address;
  std::memcpy(&port, header + 6, sizeof port);
  std::memcpy(&address, header + 8, sizeof address);
  return SocketAddress::FromNet(address, port);
}

void TuHeader::Write(char* header, uint32_t total, const SocketAddress& address) {
  const uint16_t port = address.NetPort();
  const uint32_t ip = address.NetAddress();
  WriteLe(header, kMagic, 2);
  WriteLe(header + 2, total, 4);
  std::memcpy(header + 6, &port, sizeof port);
  std::memcpy(header + 8, &ip, sizeof ip);
}

}  // namespace Netlib
