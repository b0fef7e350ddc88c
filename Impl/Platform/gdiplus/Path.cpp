#include <cairo.h>

#include <cmath>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/gdiplus/PenStroke.h"

namespace Gdiplus {
namespace {

const double kPi = 3.14159265358979323846;

cairo_t* ScratchContext() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);
  return cr;
}

// An angle on the ellipse, measured from its centre as on screen, as the parameter of the
// ellipse's equation, kept in the same turn so that sweeps of several turns stay whole.
double EllipseParameter(double degrees, double width, double height) {
  const double angle = degrees * kPi / 180.0;
  const double turns = std::floor(angle / (2 * kPi));
  const double within = angle - turns * 2 * kPi;
  double t = std::atan2(width * std::sin(within), height * std::cos(within));
  if (t < 0) t += 2 * kPi;
  return t + turns * 2 * kPi;
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, void*) {
  if (token) *token = 1;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

GraphicsPath::GraphicsPath() : cr_(ScratchContext()) {}

GraphicsPath::~GraphicsPath() { cairo_destroy(cr_); }

Status GraphicsPath::StartFigure() {
  cairo_new_sub_path(cr_);
  figureOpen_ = false;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  cairo_close_path(cr_);
  figureOpen_ = false;
  return Ok;
}

// Lines added one after another join into one figure, as they do on Windows.
Status GraphicsPath::AddPoints(const std::vector<PointF>& points, bool closed) {
  if (points.empty()) return status_ = InvalidParameter;
  if (figureOpen_) {
    cairo_line_to(cr_, points[0].X, points[0].Y);
  } else {
    cairo_move_to(cr_, points[0].X, points[0].Y);
  }
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].X, points[i].Y);
  if (closed) {
    cairo_close_path(cr_);
    figureOpen_ = false;
  } else {
    figureOpen_ = true;
  }
  return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return AddPoints({{x1, y1}, {x2, y2}}, false); }

Status GraphicsPath::AddLines(const Point* points, INT count) {
  if (!points || count < 1) return status_ = InvalidParameter;
  std::vector<PointF> list;
  for (INT i = 0; i < count; ++i) list.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return AddPoints(list, false);
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
  if (!points || count < 3) return status_ = InvalidParameter;
  StartFigure();
  std::vector<PointF> list;
  for (INT i = 0; i < count; ++i) list.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return AddPoints(list, true);
}

Status GraphicsPath::AddRectangle(const RectF& r) {
  StartFigure();
  return AddPoints({{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}}, true);
}

Status GraphicsPath::AddRectangle(const Rect& r) {
  return AddRectangle(RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width),
                            static_cast<REAL>(r.Height)));
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
  StartFigure();
  if (width == 0 || height == 0) return AddPoints({{x, y}, {x + width, y + height}}, true);
  cairo_save(cr_);
  cairo_translate(cr_, x + width / 2.0, y + height / 2.0);
  cairo_scale(cr_, width / 2.0, height / 2.0);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr_);
  return CloseFigure();
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (width == 0 || height == 0) return status_ = InvalidParameter;
  const double sweep = std::fmax(-360.0, std::fmin(360.0, sweepAngle));
  const double from = EllipseParameter(startAngle, std::fabs(width), std::fabs(height));
  // The parameter rises with the angle across turns, so the end follows from the same mapping.
  const double to = EllipseParameter(startAngle + sweep, std::fabs(width), std::fabs(height));
  cairo_save(cr_);
  cairo_translate(cr_, x + width / 2.0, y + height / 2.0);
  cairo_scale(cr_, std::fabs(width) / 2.0, std::fabs(height) / 2.0);
  if (!figureOpen_) cairo_new_sub_path(cr_);
  if (sweep >= 0) {
    cairo_arc(cr_, 0, 0, 1, from, to);
  } else {
    cairo_arc_negative(cr_, 0, 0, 1, from, to);
  }
  cairo_restore(cr_);
  figureOpen_ = true;
  return Ok;
}

Status GraphicsPath::AddCurve(const Point* points, INT count) {
  if (!points || count < 2) return status_ = InvalidParameter;
  std::vector<PointF> list;
  for (INT i = 0; i < count; ++i) list.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return AddCurve(list.data(), count);
}

// Each segment between points i and i + 1 is a Bézier whose control points lie a sixth (the
// tension of 0.5 over 3) of the neighbours' distance along the tangent; the ends repeat.
Status GraphicsPath::AddCurve(const PointF* p, INT count) {
  if (!p || count < 2) return status_ = InvalidParameter;
  const double k = 0.5 / 3.0;
  if (figureOpen_) {
    cairo_line_to(cr_, p[0].X, p[0].Y);
  } else {
    cairo_move_to(cr_, p[0].X, p[0].Y);
  }
  for (INT i = 0; i + 1 < count; ++i) {
    const PointF& before = p[i > 0 ? i - 1 : 0];
    const PointF& after = p[i + 2 < count ? i + 2 : count - 1];
    const double c1x = p[i].X + k * (p[i + 1].X - before.X);
    const double c1y = p[i].Y + k * (p[i + 1].Y - before.Y);
    const double c2x = p[i + 1].X - k * (after.X - p[i].X);
    const double c2y = p[i + 1].Y - k * (after.Y - p[i].Y);
    cairo_curve_to(cr_, c1x, c1y, c2x, c2y, p[i + 1].X, p[i + 1].Y);
  }
  figureOpen_ = true;
  return Ok;
}

void GraphicsPath::AppendTo(cairo_t* cr) const {
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

BOOL GraphicsPath::IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics*) const {
  if (!pen) return FALSE;
  cairo_t* cr = ScratchContext();
  AppendTo(cr);
  Platform::gdiplus::ApplyPen(cr, *pen, false);
  const bool inside = cairo_in_stroke(cr, x, y);
  cairo_destroy(cr);
  return inside ? TRUE : FALSE;
}

BOOL GraphicsPath::IsVisible(INT x, INT y, const Graphics*) const {
  cairo_t* cr = ScratchContext();
  AppendTo(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  const bool inside = cairo_in_fill(cr, x, y);
  cairo_destroy(cr);
  return inside ? TRUE : FALSE;
}

}  // namespace Gdiplus
