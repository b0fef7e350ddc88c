#include "Common/Utf8.h"

uint32_t Utf8DecodeChar(const unsigned char* bytes, size_t length, size_t& position) {
  if (!bytes || position >= length) return 0;
  const unsigned char lead = bytes[position];
  int following = 0;
  uint32_t value = 0;
  if (lead < 0x80) {
    ++position;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    following = 1, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    following = 2, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    following = 3, value = lead & 0x07;
  } else if ((lead & 0xFC) == 0xF8) {
    following = 4, value = lead & 0x03;
  } else if ((lead & 0xFE) == 0xFC) {
    following = 5, value = lead & 0x01;
  } else {
    ++position;
    return '?';
  }
  ++position;
  for (int i = 0; i < following; ++i) {
    const unsigned char next = position < length ? bytes[position] : 0;
    if (position < length) ++position;
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}
