#include "printer/rasterwell/MDbitstream.h"

int tbitstream::RunEnd(int start, int limit) const {
  if (start >= limit) return limit;
  const int bit = BitAt(start);
  const uint8_t same = bit ? 0xFF : 0x00;
  int position = start + 1;
  // Whole bytes of the run's colour at once; bit by bit at its ends.
  while (position < limit) {
    if ((position & 7) == 0 && position + 8 <= limit && bytes_[position >> 3] == same) {
      position += 8;
      continue;
    }
    if (BitAt(position) != bit) return position;
    ++position;
  }
  return limit;
}
