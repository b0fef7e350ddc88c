// The run-length codes of ITU-T T.4 that both CCITT coders write, and the bit writer they write
// them with: most significant bit first, into a buffer the coder empties when it likes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TFaxBitWriter {
 public:
  // The `length` low bits of `code`, the highest first.
  void Put(uint32_t code, int length);
  // A code given as its bits in text ("0011").
  void Put(const char* bits);
  // A run of one colour: make-up codes while it is 64 or more (2560 at most each), then the
  // terminating code of what is left.
  void PutRun(int run, bool white);
  // Pads the last byte with 0 bits.
  void Align();
  std::vector<uint8_t>& Bytes() { return bytes_; }
  // Whole bytes written so far.
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  uint8_t pending_ = 0;
  int pendingBits_ = 0;
};
