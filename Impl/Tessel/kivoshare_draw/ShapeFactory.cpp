#include "Tessel/kivoshare_draw/ShapeFactory.h"

#include <new>

#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/TextShape.h"

namespace DRAW_SHAPE {

CShapeBase* create_shape(HWND window, IInfoDelegate* info, int param, int index) {
  switch (index + 1) {
    case 1: return new (std::nothrow) CHandDraw(window, info);
    case 16:
    case 17: return new (std::nothrow) CLineShape(window, info, 0);
    case 18:
    case 20: return new (std::nothrow) CEllipseShape(window, info, 0);
    case 19: return new (std::nothrow) CRectShape(window, info, 0);
    case 21: return new (std::nothrow) CCurveShape(window, info, param);
    case 22: return new (std::nothrow) CArcShape(window, info, param);
    case 23: return new (std::nothrow) CTextShape(window, info, param);
    case 33: return dynamic_cast<IMaskInfoDelegate*>(info) ? new (std::nothrow) CMaskShape(window, info, 0) : nullptr;
    case 35: return new (std::nothrow) CPointShape(window, info, 0);
    case 37: return new (std::nothrow) CMathShape(window, info, param);
    default: return nullptr;
  }
}

}  // namespace DRAW_SHAPE
