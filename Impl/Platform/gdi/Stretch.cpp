#include <cairo.h>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/LastError.h"

namespace {

// Scales the source rectangle of `from` onto the target rectangle of `to`.
void PaintScaled(cairo_surface_t* to, int x, int y, int width, int height, cairo_surface_t* from, int sourceX,
                 int sourceY, int sourceWidth, int sourceHeight) {
  cairo_t* cr = cairo_create(to);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, -sourceX, -sourceY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
}

}  // namespace

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  cairo_surface_t* to = Platform::DeviceSurface(target);
  if (!to || !source || rop != SRCCOPY || width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (width == sourceWidth && height == sourceHeight) {
    return BitBlt(target, x, y, width, height, source, sourceX, sourceY, rop);
  }
  if (cairo_surface_t* from = Platform::DeviceSurface(source)) {
    PaintScaled(to, x, y, width, height, from, sourceX, sourceY, sourceWidth, sourceHeight);
    return TRUE;
  }
  // A context without a bitmap of its own (the screen's) is read through BitBlt first.
  HDC copy = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(sourceWidth, sourceHeight, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(copy, reinterpret_cast<HGDIOBJ>(bitmap));
  const BOOL read = previous && BitBlt(copy, 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);
  if (read) PaintScaled(to, x, y, width, height, Platform::DeviceSurface(copy), 0, 0, sourceWidth, sourceHeight);
  if (previous) SelectObject(copy, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(copy);
  return read;
}
