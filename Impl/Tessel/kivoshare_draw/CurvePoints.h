// The points of an elementary function's graph stretched over a box, sampled every 2 pixels:
// one period, branch or segment of the function per box.
#pragma once

#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace DRAW_SHAPE {

// Kinds 1-8, 16-19 and 32 replace the list (empty for a box of no width or no height); any other
// kind leaves it as it was. The corners are taken as given, not normalised.
void make_curve_points(int kind, int x1, int y1, int x2, int y2, std::vector<POINT>& points);

}  // namespace DRAW_SHAPE
