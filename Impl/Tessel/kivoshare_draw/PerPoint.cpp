#include "Tessel/kivoshare_draw/PerPoint.h"

#include "Tessel/kivoshare_draw/Geometry.h"

namespace PERCENT_SCREEN {

void PerPointVector::add_pixel(const PixelPoint& point) {
  pixels_.push_back(point);
  PerPoint percent = DRAW_SHAPE::to_fraction(area_, point.x, point.y);
  percent.t = point.t;
  percents_.push_back(percent);
}

void PerPointVector::add_percent(const PerPoint& point) {
  percents_.push_back(point);
  if (area_.right == area_.left && area_.bottom == area_.top) return;
  const POINT pixel = DRAW_SHAPE::to_pixel(area_, point.x, point.y);
  pixels_.push_back(PixelPoint{pixel.x, pixel.y, point.t});
}

void PerPointVector::relayout(const RECT& area) {
  pixels_.clear();
  area_ = area;
  for (const PerPoint& point : percents_) {
    const POINT pixel = DRAW_SHAPE::to_pixel(area, point.x, point.y);
    pixels_.push_back(PixelPoint{pixel.x, pixel.y, point.t});
  }
}

void PerPointVector::clear() {
  percents_.clear();
  pixels_.clear();
}

}  // namespace PERCENT_SCREEN
