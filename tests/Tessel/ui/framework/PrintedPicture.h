// What a window draws into a device context of its own, read back pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/user/User.h"

class PrintedPicture {
 public:
  PrintedPicture(int width, int height) : width_(width), height_(height) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
    old_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
    RECT all{0, 0, width, height};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc_, &all, grey);
    DeleteObject(reinterpret_cast<HGDIOBJ>(grey));
  }
  ~PrintedPicture() {
    SelectObject(dc_, old_);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> rows(static_cast<size_t>(width_) * height_);
    GetDIBits(dc_, bitmap_, 0, height_, rows.data(), &info, DIB_RGB_COLORS);
    const uint32_t p = rows[static_cast<size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};
