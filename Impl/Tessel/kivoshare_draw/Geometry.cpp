#include "Tessel/kivoshare_draw/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DRAW_SHAPE {

HRGN line_band_region(POINT p, POINT q, int a) {
  const LONG xmin = std::min(p.x, q.x), xmax = std::max(p.x, q.x);
  const LONG ymin = std::min(p.y, q.y), ymax = std::max(p.y, q.y);
  POINT corners[4];
  if (p.x == q.x) {
    corners[0] = {p.x - a, ymin - a};
    corners[1] = {p.x - a, ymax + a};
    corners[2] = {p.x + a, ymax + a};
    corners[3] = {p.x + a, ymin - a};
  } else if (p.y == q.y) {
    corners[0] = {xmin - a, p.y - a};
    corners[1] = {xmin - a, p.y + a};
    corners[2] = {xmax + a, p.y + a};
    corners[3] = {xmax + a, p.y - a};
  } else if (static_cast<long long>(p.x - q.x) * (p.y - q.y) > 0) {
    corners[0] = {xmin, ymin - a};
    corners[1] = {xmin - a, ymin};
    corners[2] = {xmax, ymax + a};
    corners[3] = {xmax + a, ymax};
  } else {
    corners[0] = {xmin - a, ymax};
    corners[1] = {xmin, ymax + a};
    corners[2] = {xmax + a, ymin};
    corners[3] = {xmax, ymin - a};
  }
  return CreatePolygonRgn(corners, 4, WINDING);
}

POINT rotate_point(int x, int y, int cx, int cy, int degrees) {
  const float radians = static_cast<float>(degrees) * 3.1415927f / 180.0f;
  const double c = std::cos(static_cast<double>(radians));
  const double s = std::sin(static_cast<double>(radians));
  const double dx = x - cx, dy = y - cy;
  return POINT{static_cast<LONG>(std::trunc(dx * c - dy * s + cx)), static_cast<LONG>(std::trunc(dx * s + dy * c + cy))};
}

double angle_about(int ax, int ay, int bx, int by, int cx, int cy) {
  auto degrees = [&](int x, int y) {
    return static_cast<int>(std::trunc(std::atan2(y - cy, x - cx) * 180.0 / 3.1415927410125732));
  };
  return static_cast<double>(degrees(bx, by) - degrees(ax, ay));
}

bool is_farther_than(POINT p, POINT q, int limit) {
  const double dx = std::abs(p.x - q.x), dy = std::abs(p.y - q.y);
  return std::sqrt(dx * dx + dy * dy) > limit;
}

LONG to_pixel(LONG from, LONG size, double fraction) {
  const double offset = std::trunc(size * fraction);
  return from + static_cast<LONG>(std::clamp(offset, double{-kFarthestPixel}, double{kFarthestPixel}));
}

POINT to_pixel(const RECT& area, double fx, double fy) {
  return POINT{to_pixel(area.left, area.right - area.left, fx), to_pixel(area.top, area.bottom - area.top, fy)};
}

PERCENT_SCREEN::PerPoint to_fraction(const RECT& area, int x, int y) {
  PERCENT_SCREEN::PerPoint point;
  const LONG width = area.right - area.left, height = area.bottom - area.top;
  point.x = width < 1 ? 0.0 : static_cast<double>(x - area.left) / width;
  point.y = height < 1 ? 0.0 : static_cast<double>(y - area.top) / height;
  return point;
}

}  // namespace DRAW_SHAPE
