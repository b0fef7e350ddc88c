#include "printer/rasterwell/TIFStrip.h"

void InvertedRow(const Vcl::TBitmap& page, int y, std::vector<uint8_t>* row) {
  const uint8_t* from = page.ScanLine(y);
  row->resize(TiffRowBytes(page));
  for (size_t i = 0; i < row->size(); ++i) (*row)[i] = static_cast<uint8_t>(~from[i]);
}

uint32_t WriteUncompressedStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file) {
  std::vector<uint8_t> row;
  for (int y = 0; y < page.Height(); ++y) {
    InvertedRow(page, y, &row);
    file.WriteBuffer(row.data(), row.size());
  }
  return static_cast<uint32_t>(TiffRowBytes(page) * static_cast<size_t>(page.Height()));
}
