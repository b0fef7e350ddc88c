#include <cairo.h>

#include <cmath>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/gdiplus/PenStroke.h"

namespace Gdiplus {
namespace {

const double kPi = 3.14159265358979323846;

// Pixel centres stand on whole coordinates, as they do on Windows: a line of width 1 at y = 50
// covers the pixel row 50 alone.
void PixelCentres(cairo_t* cr) {
  cairo_identity_matrix(cr);
  cairo_translate(cr, 0.5, 0.5);
}

cairo_antialias_t Antialias(SmoothingMode mode) {
  return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias ? CAIRO_ANTIALIAS_GOOD
                                                                           : CAIRO_ANTIALIAS_NONE;
}

}  // namespace

Graphics::Graphics(HDC dc) {
  cairo_surface_t* surface = Platform::DeviceSurface(dc);
  if (!surface) {
    status_ = InvalidParameter;
    return;
  }
  cr_ = cairo_create(surface);
  cairo_set_antialias(cr_, Antialias(smoothing_));
  PixelCentres(cr_);
}

Graphics::Graphics(Image* image) {
  if (!image || !image->Surface()) {
    status_ = InvalidParameter;
    return;
  }
  cr_ = cairo_create(image->Surface());
  cairo_set_antialias(cr_, Antialias(smoothing_));
  PixelCentres(cr_);
}

Graphics::~Graphics() {
  if (cr_) {
    cairo_surface_flush(cairo_get_target(cr_));
    cairo_destroy(cr_);
  }
}

bool Graphics::Ready(const void* tool) {
  if (!cr_) return (status_ = InvalidParameter, false);
  if (!tool) return (status_ = InvalidParameter, false);
  return true;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  smoothing_ = mode;
  if (cr_) cairo_set_antialias(cr_, Antialias(mode));
  return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  textHint_ = hint;
  return Ok;
}

Status Graphics::Clear(const Color& color) {
  if (!cr_) return status_ = InvalidParameter;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  Platform::gdiplus::SetColour(cr_, color);
  cairo_paint(cr_);
  cairo_restore(cr_);
  return Ok;
}

Status Graphics::Stroke(const Pen* pen, const GraphicsPath& path) {
  if (!Ready(pen)) return status_;
  if (path.GetLastStatus() != Ok) return status_ = path.GetLastStatus();
  cairo_new_path(cr_);
  path.AppendTo(cr_);
  Platform::gdiplus::StrokeWithPen(cr_, *pen);
  return Ok;
}

Status Graphics::Fill(const Brush* brush, const GraphicsPath& path) {
  if (!Ready(brush)) return status_;
  if (path.GetLastStatus() != Ok) return status_ = path.GetLastStatus();
  cairo_new_path(cr_);
  path.AppendTo(cr_);
  Platform::gdiplus::SetColour(cr_, brush->GetFillColor());
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr_);
  return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  GraphicsPath path;
  path.AddLine(x1, y1, x2, y2);
  return Stroke(pen, path);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  path.AddLines(points, count);
  return Stroke(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  GraphicsPath path;
  path.AddRectangle(Rect(x, y, width, height));
  return Stroke(pen, path);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  GraphicsPath path;
  path.AddRectangle(Rect(x, y, width, height));
  return Fill(brush, path);
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
  GraphicsPath path;
  path.AddRectangle(rect);
  return Fill(brush, path);
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
  GraphicsPath path;
  path.AddEllipse(x, y, width, height);
  return Stroke(pen, path);
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
  GraphicsPath path;
  path.AddEllipse(x, y, width, height);
  return Fill(brush, path);
}

Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  path.AddArc(x, y, width, height, startAngle, sweepAngle);
  return Stroke(pen, path);
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  path.AddCurve(points, count);
  return Stroke(pen, path);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  path.AddPolygon(points, count);
  return Stroke(pen, path);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count) {
  GraphicsPath path;
  path.AddPolygon(points, count);
  return Fill(brush, path);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!path) return status_ = InvalidParameter;
  return Stroke(pen, *path);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!path) return status_ = InvalidParameter;
  return Fill(brush, *path);
}

// Prepending applies the new step before the current transform (in the drawing's own frame),
// which is what cairo's own transform calls do.
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  if (!cr_) return status_ = InvalidParameter;
  if (order == MatrixOrderPrepend) {
    cairo_translate(cr_, dx, dy);
    return Ok;
  }
  cairo_matrix_t current, step;
  cairo_get_matrix(cr_, &current);
  cairo_matrix_init_translate(&step, dx, dy);
  cairo_matrix_multiply(&current, &current, &step);
  cairo_set_matrix(cr_, &current);
  return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
  if (!cr_) return status_ = InvalidParameter;
  const double radians = angle * kPi / 180.0;
  if (order == MatrixOrderPrepend) {
    cairo_rotate(cr_, radians);
    return Ok;
  }
  cairo_matrix_t current, step;
  cairo_get_matrix(cr_, &current);
  cairo_matrix_init_rotate(&step, radians);
  cairo_matrix_multiply(&current, &current, &step);
  cairo_set_matrix(cr_, &current);
  return Ok;
}

Status Graphics::ResetTransform() {
  if (!cr_) return status_ = InvalidParameter;
  PixelCentres(cr_);
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  interpolation_ = mode;
  return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  if (!Ready(image) || !image->Surface()) return status_ = InvalidParameter;
  const double w = image->GetWidth(), h = image->GetHeight();
  if (w <= 0 || h <= 0 || width == 0 || height == 0) return Ok;
  cairo_save(cr_);
  cairo_new_path(cr_);
  // A picture's pixels cover whole pixels, not centres.
  cairo_translate(cr_, x - 0.5, y - 0.5);
  cairo_scale(cr_, width / w, height / h);
  cairo_set_source_surface(cr_, image->Surface(), 0, 0);
  cairo_filter_t filter = CAIRO_FILTER_GOOD;
  if (interpolation_ == InterpolationModeNearestNeighbor) filter = CAIRO_FILTER_NEAREST;
  if (interpolation_ == InterpolationModeHighQualityBicubic || interpolation_ == InterpolationModeHighQuality) {
    filter = CAIRO_FILTER_BEST;
  }
  cairo_pattern_set_filter(cairo_get_source(cr_), filter);
  cairo_rectangle(cr_, 0, 0, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
  return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!Ready(image)) return status_;
  return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

}  // namespace Gdiplus
