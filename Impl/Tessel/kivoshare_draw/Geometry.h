// Integer and floating-point routines the shapes and the page share. Coordinates are signed page
// pixels, y growing downwards. The single-precision steps are those the shapes were drawn with,
// so that every member computes the same pixels.
#pragma once

#include "Platform/gdi/Regions.h"
#include "Tessel/kivoshare_draw/PerPoint.h"

namespace DRAW_SHAPE {

// A four-corner polygon (winding rule) a pixels around the segment, widened along the axes; the
// caller deletes it.
HRGN line_band_region(POINT p, POINT q, int half);
// (x, y) turned about (cx, cy); a positive angle turns clockwise on screen.
POINT rotate_point(int x, int y, int cx, int cy, int degrees);
// The whole degrees from a to b seen from c, in -359..359.
double angle_about(int ax, int ay, int bx, int by, int cx, int cy);
// Whether the distance from p to q exceeds the limit.
bool is_farther_than(POINT p, POINT q, int limit);
// The pixel a fraction of a length from `from` falls on, cut toward the start. A fraction read
// from a page description may be of any size: the pixel is kept within kFarthestPixel of the
// start, where sums and differences of pixels still fit.
constexpr LONG kFarthestPixel = 1 << 20;
LONG to_pixel(LONG from, LONG size, double fraction);
POINT to_pixel(const RECT& area, double fx, double fy);
// A page area narrower or lower than one pixel maps to fraction 0 on that axis.
PERCENT_SCREEN::PerPoint to_fraction(const RECT& area, int x, int y);

}  // namespace DRAW_SHAPE
