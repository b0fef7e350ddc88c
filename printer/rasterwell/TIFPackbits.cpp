#include "printer/rasterwell/TIFStrip.h"

namespace {

const size_t kLongestRun = 128;
const size_t kLongestStretch = 127;
const uint8_t kNoOperation = 0x80;

// One row: runs of equal bytes as 1 - length and the byte, stretches of bytes that differ from
// the next as length - 1 and the bytes.
void PackRow(const std::vector<uint8_t>& row, std::vector<uint8_t>* out) {
  size_t i = 0;
  const size_t n = row.size();
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < kLongestRun && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out->push_back(static_cast<uint8_t>(1 - static_cast<int>(run)));
      out->push_back(row[i]);
      i += run;
      continue;
    }
    size_t stretch = 1;
    while (i + stretch < n && stretch < kLongestStretch &&
           (i + stretch + 1 >= n || row[i + stretch] != row[i + stretch + 1])) {
      ++stretch;
    }
    out->push_back(static_cast<uint8_t>(stretch - 1));
    out->insert(out->end(), row.begin() + static_cast<long>(i), row.begin() + static_cast<long>(i + stretch));
    i += stretch;
  }
}

}  // namespace

uint32_t WritePackBitsStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file) {
  std::vector<uint8_t> row, code;
  uint32_t count = 0;
  for (int y = 0; y < page.Height(); ++y) {
    InvertedRow(page, y, &row);
    code.clear();
    PackRow(row, &code);
    code.push_back(kNoOperation);
    file.WriteBuffer(code.data(), code.size());
    count += static_cast<uint32_t>(code.size());
  }
  return count;
}
