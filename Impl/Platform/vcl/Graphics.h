// The bitmap of the print processor's class library, as its pages use it: one bit per pixel, rows
// top down, most significant bit first, each row padded to 32 bits as a device-independent
// bitmap's; the palette has black at index 0 and white at index 1, so a 1 bit is white.
#pragma once

#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"

namespace Vcl {

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height) { SetSize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels inside both sizes are kept, new ones are white. Raises EInvalidGraphic for a negative
  // size or one whose pixels do not fit in memory.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  // Row `row` from the top, RowBytes() long.
  BYTE* ScanLine(int row) { return &bits_[static_cast<size_t>(row) * RowBytes()]; }
  const BYTE* ScanLine(int row) const { return &bits_[static_cast<size_t>(row) * RowBytes()]; }
  int RowBytes() const { return (width_ + 31) / 32 * 4; }
  bool IsWhite(int x, int y) const { return (ScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  const std::vector<RGBQUAD>& Palette() const { return palette_; }

  // This bitmap becomes a copy of the other.
  void Assign(const TBitmap& source) { *this = source; }
  // Draws the whole source over the whole of this bitmap, as the drawing surface stretches by
  // default on a monochrome device: a pixel that several source pixels fall on is black when any
  // of them is black (black wins when shrinking); enlarging repeats each source pixel.
  void StretchDraw(const TBitmap& source);
  // The bitmap's own BMP form: 1 bit per pixel with its two palette entries, rows bottom up.
  // Raises a stream exception when the file cannot be written.
  void SaveToFile(const std::wstring& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<BYTE> bits_;
  std::vector<RGBQUAD> palette_{{0, 0, 0, 0}, {255, 255, 255, 0}};
};

// The bitmap as a device-independent bitmap of 24 bits per pixel, bottom row first, rows padded
// to 4 bytes: its header (40 bytes, 1 pixel per metre) and its pixels.
void GetDIB24(const TBitmap& bitmap, BITMAPINFOHEADER* header, std::vector<BYTE>* bits);

}  // namespace Vcl
