// Print dumps for the tests, written as the printer side writes them: a 15-byte header, then per
// page raster rows (1 = ink), vertical moves "D" ESC "*p<n>Y" and "PAGE".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestDump {

// Bytes per raster row of a page `width` pixels wide.
inline int BytesPerRow(int width) { return width / 8 + (width % 8 ? 1 : 0); }

// A row of `bytes` bytes with ink on the pixels [first, last).
std::vector<uint8_t> InkRow(int bytes, int first, int last);

class Dump {
 public:
  // The file header: orientation ("PORT", "LAND"), paper code ("A004") and resolution code.
  Dump(const std::string& orientation, const std::string& paper, int resolution);

  // A page's own 15-byte header in front of its records.
  Dump& Header();
  Dump& Row(const std::vector<uint8_t>& bytes);
  // `count` rows of `bytes` bytes, each byte `fill`.
  Dump& Rows(int count, int bytes, uint8_t fill);
  // A vertical move with the number as its digits.
  Dump& Move(int64_t number);
  Dump& Move(const std::string& digits);
  Dump& Page();
  // Bytes as they stand, for dumps that break the format.
  Dump& Raw(const std::string& bytes);

  const std::string& Bytes() const { return bytes_; }
  void Save(const std::string& path) const;

 private:
  std::string header_;
  std::string bytes_;
};

}  // namespace TestDump
