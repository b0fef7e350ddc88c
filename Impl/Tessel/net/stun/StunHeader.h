// The 26-byte header in front of every NAT-traversal datagram, read from and written to the wire
// field by field (little-endian, unaligned), and the acknowledgement built from it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace STUN {

constexpr uint16_t kStunMagic = 0x534E;  // the bytes "N", "S"
constexpr size_t kStunHeaderSize = 26;

// Delivery modes. A reliable datagram is handed to the socket as 1 and leaves as 8.
constexpr uint16_t kModeReliable = 1;
constexpr uint16_t kModePlain = 2;
constexpr uint16_t kModeAck = 4;
constexpr uint16_t kModeAcked = 8;

// Where the send task rewrites a reliable datagram before its first transmission.
constexpr size_t kModeOffset = 6;
constexpr size_t kSequenceOffset = 8;

constexpr int kFirstStunType = 7801;
constexpr int kLastStunType = 7806;

struct StunHeader {
  uint16_t magic = 0;
  uint32_t length = 0;  // the whole datagram
  uint16_t mode = 0;
  uint32_t sequence = 0;
  int32_t sender = 0;
  int32_t receiver = 0;
  uint16_t type = 0;
  int32_t session = 0;

  // The header of a datagram of at least kStunHeaderSize bytes.
  static StunHeader Read(const void* bytes);
  void Write(void* bytes) const;
};

// The acknowledgement of a mode-8 datagram: no body, mode 4, the same sequence, type and session,
// sender and receiver swapped.
StunHeader AckOf(const StunHeader& acked);

// Before the first transmission of a datagram handed over in mode 1: mode 8 and the send task's
// id as sequence, in place. False for any other datagram, which is sent once.
bool MarkReliable(uint8_t* datagram, size_t length, uint32_t sequence);

}  // namespace STUN
