// The TU frame that carries one datagram over a TCP connection: a 12-byte header {u16 magic
// 0x5554 ("TU" on the wire), u32 total length with the header, u16 port, u32 IPv4 address} and the
// payload. Integers are little-endian; port and address are in network order, as a SocketAddress
// holds them: on sending they name the destination, on receiving the datagram's address.
#pragma once

#include <cstdint>

#include "Tessel/net/engine/FrameSplitter.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace Netlib {

struct TuHeader {
  static constexpr uint16_t kMagic = 0x5554;
  static constexpr int kHeaderSize = 12;
  static constexpr uint32_t kLargestTotal = 2000;  // what a receiver accepts; the sender does not check

  static bool HasMagic(const char* header);
  static uint32_t TotalOf(const char* header);
  static SocketAddress AddressOf(const char* header);
  static void Write(char* header, uint32_t total, const SocketAddress& address);
};

typedef FrameSplitter<TuHeader> UdtFrameSplitter;

}  // namespace Netlib
