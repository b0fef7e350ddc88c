#include "Platform/gdiplus/PenStroke.h"

#include <cairo.h>

#include <cmath>
#include <vector>

namespace Platform {
namespace gdiplus {
namespace {

std::vector<double> DashPattern(Gdiplus::DashStyle style) {
  switch (style) {
    case Gdiplus::DashStyleDash: return {3, 1};
    case Gdiplus::DashStyleDot: return {1, 1};
    case Gdiplus::DashStyleDashDot: return {3, 1, 1, 1};
    case Gdiplus::DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
  }
}

cairo_line_cap_t CairoCap(Gdiplus::LineCap cap) {
  if (cap == Gdiplus::LineCapRound) return CAIRO_LINE_CAP_ROUND;
  if (cap == Gdiplus::LineCapSquare) return CAIRO_LINE_CAP_SQUARE;
  return CAIRO_LINE_CAP_BUTT;
}

struct End {
  double x, y, dx, dy;  // the end point and the unit direction pointing out of the line
  bool found;
};

// The first or the last point of the flattened path, with the direction of its last piece.
End PathEnd(cairo_t* cr, bool last) {
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t& d = flat->data[i];
    if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO) {
      points.emplace_back(flat->data[i + 1].point.x, flat->data[i + 1].point.y);
    }
  }
  cairo_path_destroy(flat);
  End end{0, 0, 0, 0, false};
  if (points.size() < 2) return end;
  const size_t tip = last ? points.size() - 1 : 0;
  for (size_t step = 1; step < points.size(); ++step) {
    const size_t other = last ? tip - step : tip + step;
    const double dx = points[tip].first - points[other].first;
    const double dy = points[tip].second - points[other].second;
    const double length = std::hypot(dx, dy);
    if (length > 1e-6) return End{points[tip].first, points[tip].second, dx / length, dy / length, true};
  }
  return end;
}

// A head twice the pen's width long and as wide on each side, its base on the end point.
void FillArrow(cairo_t* cr, const End& end, double width) {
  if (!end.found) return;
  const double length = 2 * width;
  const double nx = -end.dy, ny = end.dx;
  cairo_new_path(cr);
  cairo_move_to(cr, end.x + end.dx * length, end.y + end.dy * length);
  cairo_line_to(cr, end.x + nx * length, end.y + ny * length);
  cairo_line_to(cr, end.x - nx * length, end.y - ny * length);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

void SetColour(cairo_t* cr, const Gdiplus::Color& c) {
  cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

void ApplyPen(cairo_t* cr, const Gdiplus::Pen& pen, bool source) {
  const double width = pen.GetWidth() > 0 ? pen.GetWidth() : 1.0;
  cairo_set_line_width(cr, width);
  std::vector<double> dashes = DashPattern(pen.GetDashStyle());
  for (double& d : dashes) d *= width;
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  // One cap for the whole stroke: the start's, or the dashes' when dashed.
  Gdiplus::LineCap cap = pen.GetStartCap() == Gdiplus::LineCapArrowAnchor ? pen.GetEndCap() : pen.GetStartCap();
  if (!dashes.empty()) cap = pen.GetDashCap() == Gdiplus::DashCapRound ? Gdiplus::LineCapRound : Gdiplus::LineCapFlat;
  cairo_set_line_cap(cr, CairoCap(cap));
  cairo_set_line_join(cr, pen.GetLineJoin() == Gdiplus::LineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                          : pen.GetLineJoin() == Gdiplus::LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                                        : CAIRO_LINE_JOIN_MITER);
  if (source) SetColour(cr, pen.GetColor());
}

void StrokeWithPen(cairo_t* cr, const Gdiplus::Pen& pen) {
  const bool startArrow = pen.GetStartCap() == Gdiplus::LineCapArrowAnchor;
  const bool endArrow = pen.GetEndCap() == Gdiplus::LineCapArrowAnchor;
  const End first = startArrow ? PathEnd(cr, false) : End{0, 0, 0, 0, false};
  const End last = endArrow ? PathEnd(cr, true) : End{0, 0, 0, 0, false};
  ApplyPen(cr, pen, true);
  cairo_stroke(cr);
  const double width = pen.GetWidth() > 0 ? pen.GetWidth() : 1.0;
  FillArrow(cr, first, width);
  FillArrow(cr, last, width);
}

}  // namespace gdiplus
}  // namespace Platform
