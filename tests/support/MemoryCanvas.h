// A memory context on a 32-bit bitmap filled with one colour, read back pixel by pixel: what
// drawing calls or a window's WM_PRINTCLIENT left in it.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/user/User.h"

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
    old_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  }
  ~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF Pixel(int x, int y) const { return Colour(Read()[static_cast<size_t>(y) * width_ + x]); }
  int Count(COLORREF color) const {
    int n = 0;
    for (uint32_t bgr : Read()) n += Colour(bgr) == color;
    return n;
  }

 private:
  std::vector<uint32_t> Read() const {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> rows(static_cast<size_t>(width_) * height_);
    GetDIBits(dc_, bitmap_, 0, height_, rows.data(), &info, DIB_RGB_COLORS);
    return rows;
  }
  static COLORREF Colour(uint32_t bgr) { return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF); }

  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};
