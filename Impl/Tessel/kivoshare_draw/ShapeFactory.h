// Every whiteboard shape is made here from its tool number (as a rule the type it writes).
#pragma once

#include "Tessel/kivoshare_draw/ShapeBase.h"

namespace DRAW_SHAPE {

// `index` is the tool number minus 1 (0 to 36); `param` goes to the classes that take one. A new
// shape owned by the caller, or null for a tool without a class (and for a mask when the page is
// no mask delegate).
CShapeBase* create_shape(HWND page_window, IInfoDelegate* info, int param, int index);

}  // namespace DRAW_SHAPE
