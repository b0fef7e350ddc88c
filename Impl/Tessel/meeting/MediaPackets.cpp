#include "Tessel/meeting/MediaPackets.h"

namespace MEET {
namespace {

void Put16(unsigned char*& at, uint16_t value) {
  *at++ = static_cast<unsigned char>(value);
  *at++ = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char*& at, uint32_t value) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>(value >> (8 * i));
}

uint16_t Get16(const unsigned char*& at) {
  const uint16_t value = static_cast<uint16_t>(at[0] | at[1] << 8);
  at += 2;
  return value;
}

uint32_t Get32(const unsigned char*& at) {
  const uint32_t value = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
  at += 4;
  return value;
}

}  // namespace

void WriteMediaHeader(const MediaHeader& h, unsigned char* to) {
  Put16(to, h.magic);
  Put32(to, h.totalLength);
  Put16(to, h.type);
  Put16(to, h.fragment);
  Put16(to, h.sequence);
  Put32(to, h.payloadLength);
  Put32(to, h.sender);
  Put32(to, h.meeting);
  Put32(to, h.checksum);
}

void WriteVideoHeader(const VideoHeader& h, unsigned char* to) {
  WriteMediaHeader(h, to);
  to += kMediaHeaderSize;
  Put32(to, h.keyFrames);
  Put32(to, h.sinceKey);
  Put32(to, h.offset);
}

bool ReadMediaHeader(const unsigned char* from, int len, MediaHeader& h) {
  if (!from || len < kMediaHeaderSize) return false;
  h.magic = Get16(from);
  h.totalLength = Get32(from);
  h.type = Get16(from);
  h.fragment = Get16(from);
  h.sequence = Get16(from);
  h.payloadLength = Get32(from);
  h.sender = Get32(from);
  h.meeting = Get32(from);
  h.checksum = Get32(from);
  return true;
}

bool ReadVideoHeader(const unsigned char* from, int len, VideoHeader& h) {
  if (len < kVideoHeaderSize || !ReadMediaHeader(from, len, h)) return false;
  from += kMediaHeaderSize;
  h.keyFrames = Get32(from);
  h.sinceKey = Get32(from);
  h.offset = Get32(from);
  return true;
}

uint16_t MediaChecksum(const unsigned char* data, int len) {
  uint32_t sum = 0;
  for (int i = 0; i + 1 < len; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

}  // namespace MEET
