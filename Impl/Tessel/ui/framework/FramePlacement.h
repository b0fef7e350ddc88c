// Initial rectangles of frames, taken from the work area of the primary display.
#pragma once

#include "Platform/user/UserTypes.h"

namespace htmlayout {

// `width` x `height`, its right edge 30 pixels inside the work area's right edge and its top 10
// pixels below the work area's top.
void PlaceAtWorkAreaTopRight(RECT& rect, int width, int height);
// `width` x `height`, centred in the work area.
void PlaceAtWorkAreaCentre(RECT& rect, int width, int height);

}  // namespace htmlayout
