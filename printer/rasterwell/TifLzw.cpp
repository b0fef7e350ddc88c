#include <array>

#include "printer/rasterwell/TIFStrip.h"

namespace {

// TIFF 6.0 LZW: codes of 9 to 12 bits, most significant bit first; the code width grows one code
// early, as TIFF readers expect.
const int kClear = 256;
const int kEndOfInformation = 257;
const int kFirstFree = 258;
const int kTableFull = 4094;
const int kHashSize = 9973;  // a prime above twice the table

class LzwCoder {
 public:
  explicit LzwCoder(std::vector<uint8_t>* out) : out_(out) { Reset(); }

  void Begin() { PutCode(kClear); }
  void Add(uint8_t byte) {
    if (prefix_ < 0) {
      prefix_ = byte;
      return;
    }
    const int key = prefix_ << 8 | byte;
    int slot = Slot(key);
    if (keys_[slot] == key) {
      prefix_ = codes_[slot];
      return;
    }
    PutCode(prefix_);
    keys_[slot] = key;
    codes_[slot] = static_cast<int16_t>(next_);
    Grow();
    prefix_ = byte;
  }
  void End() {
    if (prefix_ >= 0) {
      PutCode(prefix_);
      Grow();
    }
    PutCode(kEndOfInformation);
    if (bits_ > 0) out_->push_back(static_cast<uint8_t>(pending_ << (8 - bits_)));
  }

 private:
  void Reset() {
    keys_.fill(-1);
    next_ = kFirstFree;
    width_ = 9;
  }
  // The code that was just written took a table entry: the table may be full, or need wider codes.
  void Grow() {
    if (++next_ == kTableFull) {
      PutCode(kClear);
      Reset();
    } else if (next_ > (1 << width_) - 1) {
      ++width_;
    }
  }
  int Slot(int key) const {
    int slot = key % kHashSize;
    while (keys_[slot] != -1 && keys_[slot] != key) slot = (slot + 1) % kHashSize;
    return slot;
  }
  void PutCode(int code) {
    pending_ = pending_ << width_ | static_cast<uint32_t>(code);
    bits_ += width_;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_->push_back(static_cast<uint8_t>(pending_ >> bits_));
    }
    pending_ &= (1u << bits_) - 1;
  }

  std::vector<uint8_t>* out_;
  std::array<int, kHashSize> keys_;
  std::array<int16_t, kHashSize> codes_{};
  int next_ = kFirstFree;
  int width_ = 9;
  int prefix_ = -1;
  uint32_t pending_ = 0;
  int bits_ = 0;
};

}  // namespace

// The inverted rows (1 = black) of the whole page as one LZW stream.
uint32_t WriteLzwStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file) {
  std::vector<uint8_t> row, out;
  LzwCoder coder(&out);
  coder.Begin();
  uint32_t count = 0;
  for (int y = 0; y < page.Height(); ++y) {
    InvertedRow(page, y, &row);
    for (uint8_t byte : row) coder.Add(byte);
    file.WriteBuffer(out.data(), out.size());
    count += static_cast<uint32_t>(out.size());
    out.clear();
  }
  coder.End();
  file.WriteBuffer(out.data(), out.size());
  return count + static_cast<uint32_t>(out.size());
}
