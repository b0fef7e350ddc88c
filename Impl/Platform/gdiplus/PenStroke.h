// Inside the gdiplus area: how a pen strokes on cairo.
#pragma once

#include "Platform/gdiplus/GdiPlus.h"

namespace Platform {
namespace gdiplus {

void SetColour(cairo_t* cr, const Gdiplus::Color& color);
// Width, dashes (patterns in multiples of the width, as on Windows), caps and joins; `source`
// also sets the pen's colour.
void ApplyPen(cairo_t* cr, const Gdiplus::Pen& pen, bool source);
// Strokes the context's current path with the pen, arrow-anchor caps drawn as filled heads at
// the ends of the path; the path is consumed.
void StrokeWithPen(cairo_t* cr, const Gdiplus::Pen& pen);

}  // namespace gdiplus
}  // namespace Platform
