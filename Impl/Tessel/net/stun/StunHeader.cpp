#include "Tessel/net/stun/StunHeader.h"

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

bool MarkReliable(uint8_t* datagram, size_t length, uint32_t sequence) {
  if (length < kStunHeaderSize) return false;
  uint16_t mode;
  std::memcpy(&mode, datagram + kModeOffset, sizeof mode);
  if (mode != kModeReliable) return false;
  Put(datagram, kModeOffset, kModeAcked);
  Put(datagram, kSequenceOffset, sequence);
  return true;
}

}  // namespace STUN
