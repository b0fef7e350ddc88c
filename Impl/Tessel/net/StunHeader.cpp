#include "Tessel/net/StunHeader.h"

#include <cstring>

namespace STUN {
namespace {

template <class T>
void Get(const uint8_t* bytes, size_t offset, T& value) {
  std::memcpy(&value, bytes + offset, sizeof value);
}

template <class T>
void Put(uint8_t* bytes, size_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace

StunHeader StunHeader::Read(const void* data) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  StunHeader h;
  Get(bytes, 0, h.magic);
  Get(bytes, 2, h.length);
  Get(bytes, kModeOffset, h.mode);
  Get(bytes, kSequenceOffset, h.sequence);
  Get(bytes, 12, h.sender);
  Get(bytes, 16, h.receiver);
  Get(bytes, 20, h.type);
  Get(bytes, 22, h.session);
  return h;
}

void StunHeader::Write(void* data) const {
  uint8_t* bytes = static_cast<uint8_t*>(data);
  Put(bytes, 0, magic);
  Put(bytes, 2, length);
  Put(bytes, kModeOffset, mode);
  Put(bytes, kSequenceOffset, sequence);
  Put(bytes, 12, sender);
  Put(bytes, 16, receiver);
  Put(bytes, 20, type);
  Put(bytes, 22, session);
}

StunHeader AckOf(const StunHeader& acked) {
  StunHeader ack = acked;
  ack.magic = kStunMagic;
  ack.length = kStunHeaderSize;
  ack.mode = kModeAck;
  ack.sender = acked.receiver;
  ack.receiver = acked.sender;
  return ack;
}

Netlib::SocketAddress WireAddress(uint32_t netAddress, uint16_t netPort) {
  uint8_t a[4], p[2];
  std::memcpy(a, &netAddress, sizeof a);
  std::memcpy(p, &netPort, sizeof p);
  const uint32_t host = uint32_t{a[0]} << 24 | uint32_t{a[1]} << 16 | uint32_t{a[2]} << 8 | a[3];
  return Netlib::SocketAddress(host, static_cast<uint16_t>(p[0] << 8 | p[1]));
}

}  // namespace STUN
