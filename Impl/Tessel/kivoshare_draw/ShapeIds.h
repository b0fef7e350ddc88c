// Shape ids: the tick count in milliseconds when the shape is made, but never one already handed
// out, so that two shapes made in one millisecond do not overwrite each other on the receivers.
#pragma once

#include "Platform/kernel/WinTypes.h"

namespace DRAW_SHAPE {

ULONG next_shape_id();
// A block of ids after the returned base: the caller numbers base + 1 ... base + count.
ULONG reserve_shape_ids(ULONG count);

}  // namespace DRAW_SHAPE
