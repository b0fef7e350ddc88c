// A bit reader over one row of a page: bit 0 is the most significant bit of the first byte.
#pragma once

#include <cstddef>
#include <cstdint>

class tbitstream {
 public:
  tbitstream(const uint8_t* bytes, int bits) : bytes_(bytes), bits_(bits) {}

  int Size() const { return bits_; }
  void SetPosition(int position) { position_ = position; }
  int Position() const { return position_; }
  int BitAt(int position) const { return (bytes_[position >> 3] >> (7 - (position & 7))) & 1; }
  // The bit at the position, which then moves on by one.
  int NextBit() { return BitAt(position_++); }
  // The first position at or after `start` whose bit differs from the bit at `start`, or `limit`
  // when there is none before it.
  int RunEnd(int start, int limit) const;

 private:
  const uint8_t* bytes_;
  int bits_;
  int position_ = 0;
};
