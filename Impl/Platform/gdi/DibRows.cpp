#include "Platform/gdi/DibRows.h"

#include <climits>

namespace Platform {
namespace {

RGBQUAD Quad(int r, int g, int b) { return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0}; }

std::vector<RGBQUAD> MakePalette(int bitCount) {
  if (bitCount == 1) return {Quad(0, 0, 0), Quad(255, 255, 255)};
  if (bitCount == 4) {
    return {Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
            Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
            Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
            Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};
  }
  std::vector<RGBQUAD> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(Quad(r * 51, g * 51, b * 51));
  for (int i = 1; i <= 40; ++i) palette.push_back(Quad(i * 255 / 41, i * 255 / 41, i * 255 / 41));
  return palette;
}

uint32_t Rgb(const RGBQUAD& q) { return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue; }

int Nearest(const std::vector<RGBQUAD>& palette, uint32_t rgb) {
  const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  int best = 0, bestDistance = INT_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - palette[i].rgbRed, dg = g - palette[i].rgbGreen, db = b - palette[i].rgbBlue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

bool IsDibDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

const std::vector<RGBQUAD>& SystemPalette(int bitCount) {
  static const std::vector<RGBQUAD> palettes[3] = {MakePalette(1), MakePalette(4), MakePalette(8)};
  return palettes[bitCount == 1 ? 0 : bitCount == 4 ? 1 : 2];
}

uint32_t ReadPixel(const BYTE* row, int x, int bitCount) {
  switch (bitCount) {
    case 32:
    case 24: {
      const BYTE* p = row + x * (bitCount / 8);
      return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 16: {  // 5-5-5, each channel widened with its top bits
      const uint32_t v = row[x * 2] | (uint32_t(row[x * 2 + 1]) << 8);
      const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    default: {
      const int perByte = 8 / bitCount;
      const int shift = (perByte - 1 - x % perByte) * bitCount;
      const int index = (row[x / perByte] >> shift) & ((1 << bitCount) - 1);
      return Rgb(SystemPalette(bitCount)[index]);
    }
  }
}

void WritePixel(BYTE* row, int x, int bitCount, uint32_t rgb) {
  switch (bitCount) {
    case 32:
    case 24: {
      BYTE* p = row + x * (bitCount / 8);
      p[0] = rgb & 255;
      p[1] = (rgb >> 8) & 255;
      p[2] = (rgb >> 16) & 255;
      if (bitCount == 32) p[3] = 0;
      return;
    }
    case 16: {
      const uint32_t v = (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
      row[x * 2] = v & 255;
      row[x * 2 + 1] = (v >> 8) & 255;
      return;
    }
    default: {
      const int perByte = 8 / bitCount;
      const int shift = (perByte - 1 - x % perByte) * bitCount;
      const int mask = ((1 << bitCount) - 1) << shift;
      const int index = Nearest(SystemPalette(bitCount), rgb);
      row[x / perByte] = static_cast<BYTE>((row[x / perByte] & ~mask) | (index << shift));
    }
  }
}

std::vector<BYTE> BitmapBgraRows(HBITMAP bitmap, int* width, int* height) {
  BITMAP shape{};
  if (!bitmap || GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof shape, &shape) != sizeof shape ||
      shape.bmWidth <= 0 || shape.bmHeight <= 0) {
    return {};
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = shape.bmWidth;
  info.bmiHeader.biHeight = -shape.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> rows(static_cast<size_t>(shape.bmWidth) * 4 * static_cast<size_t>(shape.bmHeight));
  HDC dc = CreateCompatibleDC(nullptr);
  const int read = GetDIBits(dc, bitmap, 0, static_cast<UINT>(shape.bmHeight), rows.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (read != shape.bmHeight) return {};
  *width = shape.bmWidth;
  *height = shape.bmHeight;
  return rows;
}

}  // namespace Platform
