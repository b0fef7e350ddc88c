// Scaled copies between contexts and from device-independent bitmaps, on cairo: the source part
// is scaled onto the target rectangle, clipped to it, with the filter the stretch mode asks for.
#include <cairo.h>

#include <cstring>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/DibRows.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/LastError.h"

namespace {

bool Positive(int a, int b, int c, int d) { return a > 0 && b > 0 && c > 0 && d > 0; }

// Paints part (sx, sy, sw, sh) of `from` onto (x, y, w, h) of the target context.
void PaintScaled(HDC target, cairo_surface_t* to, int x, int y, int w, int h, cairo_surface_t* from, int sx, int sy,
                 int sw, int sh) {
  cairo_t* cr = cairo_create(to);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, -sx, -sy);
  cairo_pattern_set_filter(cairo_get_source(cr), Platform::DeviceStretchMode(target) == HALFTONE
                                                     ? CAIRO_FILTER_GOOD
                                                     : CAIRO_FILTER_NEAREST);
  // Pixels past the source's edge repeat its border, as a scaled copy shows no seam.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// The DIB as an RGB24 surface, top row first; null for a form it does not read.
cairo_surface_t* DibSurface(const void* bits, const BITMAPINFO* info) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int depth = header.biBitCount;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biWidth <= 0 ||
      header.biHeight == 0 || (depth != 16 && depth != 24 && depth != 32)) {
    return nullptr;
  }
  const int width = header.biWidth;
  const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  const size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < rows; ++y) {
    const int source = header.biHeight > 0 ? rows - 1 - y : y;
    const BYTE* row = static_cast<const BYTE*>(bits) + source * stride;
    auto* out = reinterpret_cast<uint32_t*>(data + y * surfaceStride);
    for (int x = 0; x < width; ++x) out[x] = Platform::ReadPixel(row, x, depth);
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  cairo_surface_t* to = Platform::DeviceSurface(target);
  cairo_surface_t* from = Platform::DeviceSurface(source);
  if (!to || !from || rop != SRCCOPY || !Positive(width, height, sourceWidth, sourceHeight)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  cairo_surface_flush(from);
  PaintScaled(target, to, x, y, width, height, from, sourceX, sourceY, sourceWidth, sourceHeight);
  return TRUE;
}

int StretchDIBits(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  cairo_surface_t* to = Platform::DeviceSurface(target);
  if (!to || !bits || !info || rop != SRCCOPY || !Positive(width, height, sourceWidth, sourceHeight)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  cairo_surface_t* from = DibSurface(bits, info);
  if (!from) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A bottom-up picture counts its source rows from the bottom.
  const int rows = cairo_image_surface_get_height(from);
  const int top = info->bmiHeader.biHeight > 0 ? rows - sourceY - sourceHeight : sourceY;
  PaintScaled(target, to, x, y, width, height, from, sourceX, top, sourceWidth, sourceHeight);
  cairo_surface_destroy(from);
  return sourceHeight;
}
