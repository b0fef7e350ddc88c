#include "Platform/vcl/Graphics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"

namespace Vcl {
namespace {

bool BitAt(const BYTE* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

void ClearBit(BYTE* row, int x) { row[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7))); }

// The source pixels [first, last) that target pixel `i` of `target` covers out of `source`.
void SourceSpan(int i, int target, int source, int* first, int* last) {
  *first = static_cast<int>(static_cast<int64_t>(i) * source / target);
  *last = std::max(*first + 1, static_cast<int>(static_cast<int64_t>(i + 1) * source / target));
}

template <class T>
void Put(std::vector<BYTE>& out, T value) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

}  // namespace

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  if (width < 0 || height < 0) throw EInvalidGraphic(L"Invalid bitmap size");
  const int rowBytes = (width + 31) / 32 * 4;
  std::vector<BYTE> bits;
  try {
    bits.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0xFF);
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic(L"Out of memory for a bitmap of " + std::to_wstring(width) + L" x " +
                          std::to_wstring(height) + L" pixels");
  }
  const int keptRows = std::min(height, height_);
  const int keptBits = std::min(width, width_);
  for (int y = 0; y < keptRows; ++y) {
    BYTE* to = &bits[static_cast<size_t>(y) * rowBytes];
    std::memcpy(to, ScanLine(y), static_cast<size_t>(keptBits) / 8);
    for (int x = keptBits / 8 * 8; x < keptBits; ++x) {
      if (!IsWhite(x, y)) ClearBit(to, x);
    }
  }
  width_ = width;
  height_ = height;
  bits_.swap(bits);
}

void TBitmap::StretchDraw(const TBitmap& source) {
  if (width_ == 0 || height_ == 0 || source.width_ == 0 || source.height_ == 0) return;
  std::vector<BYTE> band(static_cast<size_t>(source.RowBytes()));
  for (int y = 0; y < height_; ++y) {
    int top = 0, bottom = 0;
    SourceSpan(y, height_, source.height_, &top, &bottom);
    // The rows of the band together: a bit is white only where it is white in every row.
    std::memcpy(band.data(), source.ScanLine(top), band.size());
    for (int row = top + 1; row < bottom; ++row) {
      const BYTE* from = source.ScanLine(row);
      for (size_t i = 0; i < band.size(); ++i) band[i] &= from[i];
    }
    BYTE* to = ScanLine(y);
    std::memset(to, 0xFF, static_cast<size_t>(RowBytes()));
    for (int x = 0; x < width_; ++x) {
      int left = 0, right = 0;
      SourceSpan(x, width_, source.width_, &left, &right);
      for (int s = left; s < right; ++s) {
        if (BitAt(band.data(), s)) continue;
        ClearBit(to, x);
        break;
      }
    }
  }
}

void TBitmap::SaveToFile(const std::wstring& path) const {
  const DWORD imageBytes = static_cast<DWORD>(RowBytes()) * static_cast<DWORD>(height_);
  const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);
  std::vector<BYTE> head;
  Put(head, BITMAPFILEHEADER{0x4D42, offset + imageBytes, 0, 0, offset});
  Put(head, BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, height_, 1, 1, BI_RGB, imageBytes, 0, 0, 2, 2});
  Put(head, palette_[0]);
  Put(head, palette_[1]);
  TFileStream file(path, fmCreate);
  file.WriteBuffer(head.data(), head.size());
  for (int y = height_ - 1; y >= 0; --y) file.WriteBuffer(ScanLine(y), static_cast<size_t>(RowBytes()));
}

void GetDIB24(const TBitmap& bitmap, BITMAPINFOHEADER* header, std::vector<BYTE>* bits) {
  const int width = bitmap.Width(), height = bitmap.Height();
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 1, 1, 0, 0};
  bits->assign(rowBytes * static_cast<size_t>(height), 0);
  const std::vector<RGBQUAD>& palette = bitmap.Palette();
  for (int y = 0; y < height; ++y) {
    BYTE* to = &(*bits)[static_cast<size_t>(height - 1 - y) * rowBytes];
    for (int x = 0; x < width; ++x, to += 3) {
      const RGBQUAD& colour = palette[bitmap.IsWhite(x, y) ? 1 : 0];
      to[0] = colour.rgbBlue;
      to[1] = colour.rgbGreen;
      to[2] = colour.rgbRed;
    }
  }
}

}  // namespace Vcl
