#include <cairo.h>

#include <cstring>

#include "Platform/gdiplus/GdiPlus.h"

namespace Gdiplus {

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

UINT Image::GetWidth() const { return surface_ ? static_cast<UINT>(cairo_image_surface_get_width(surface_)) : 0; }

UINT Image::GetHeight() const { return surface_ ? static_cast<UINT>(cairo_image_surface_get_height(surface_)) : 0; }

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  if (width <= 0 || height <= 0 || format != PixelFormat32bppARGB) {
    status_ = InvalidParameter;
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    status_ = OutOfMemory;
  }
}

// Cairo keeps the colours multiplied by alpha; the colour handed out is not.
Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (!surface_ || !color || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight())) {
    return InvalidParameter;
  }
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
  const BYTE a = static_cast<BYTE>(pixel >> 24);
  auto unpremultiply = [a](uint32_t c) { return a ? static_cast<BYTE>((c * 255 + a / 2) / a) : static_cast<BYTE>(0); };
  *color = Color(a, unpremultiply((pixel >> 16) & 0xFF), unpremultiply((pixel >> 8) & 0xFF), unpremultiply(pixel & 0xFF));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!surface_ || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight())) {
    return InvalidParameter;
  }
  cairo_surface_flush(surface_);
  unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  const uint32_t a = color.GetA();
  auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
  reinterpret_cast<uint32_t*>(row)[x] =
      (a << 24) | (premultiply(color.GetR()) << 16) | (premultiply(color.GetG()) << 8) | premultiply(color.GetB());
  cairo_surface_mark_dirty(surface_);
  return Ok;
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP source, HPALETTE) {
  BITMAP header{};
  if (!source || GetObjectW(reinterpret_cast<HGDIOBJ>(source), sizeof header, &header) == 0 || header.bmWidth <= 0 ||
      header.bmHeight <= 0) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = header.bmWidth;
  info.bmiHeader.biHeight = -header.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(header.bmWidth) * static_cast<size_t>(header.bmHeight));
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, source, 0, static_cast<UINT>(header.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  auto* bitmap = new Bitmap(header.bmWidth, header.bmHeight);
  if (rows != header.bmHeight || !bitmap->surface_) {
    delete bitmap;
    return nullptr;
  }
  cairo_surface_flush(bitmap->surface_);
  unsigned char* data = cairo_image_surface_get_data(bitmap->surface_);
  const int stride = cairo_image_surface_get_stride(bitmap->surface_);
  for (int y = 0; y < header.bmHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < header.bmWidth; ++x) row[x] = pixels[static_cast<size_t>(y) * header.bmWidth + x] | 0xFF000000u;
  }
  cairo_surface_mark_dirty(bitmap->surface_);
  return bitmap;
}

}  // namespace Gdiplus
