// Positions on a whiteboard page kept as fractions of the page area, so that a drawing survives
// zooming and showing at another size.
#pragma once

#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace PERCENT_SCREEN {

struct PerPoint {
  double x = 0;  // of the page area's width, 0 the left edge
  double y = 0;  // of its height
  INT t = 0;     // a stroke's tick count in milliseconds, else 0
};

// A pixel point of a stroke with its time.
struct PixelPoint {
  INT x = 0;
  INT y = 0;
  INT t = 0;
};

// A stroke's points as fractions and as pixels of one page area, kept in step.
class PerPointVector {
 public:
  // Also keeps its fraction of the stored area (0 for a degenerate area).
  void add_pixel(const PixelPoint& point);
  // Also keeps its pixel position unless the stored area has no width and no height.
  void add_percent(const PerPoint& point);
  // Recomputes the pixels from the fractions for the area and stores it.
  void relayout(const RECT& area);
  void clear();
  size_t size() const { return percents_.size() > pixels_.size() ? percents_.size() : pixels_.size(); }
  const std::vector<PerPoint>& percents() const { return percents_; }
  const std::vector<PixelPoint>& pixels() const { return pixels_; }

 private:
  std::vector<PerPoint> percents_;
  std::vector<PixelPoint> pixels_;
  RECT area_{0, 0, 0, 0};
};

}  // namespace PERCENT_SCREEN
