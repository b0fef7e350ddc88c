// The figures painted by their box: rectangle, ellipse, arc, mask and point.
#include <tinyxml.h>

#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"

namespace DRAW_SHAPE {
namespace {

Gdiplus::Rect Moved(const RECT& r, int ox, int oy) {
  return Gdiplus::Rect(r.left - ox, r.top - oy, r.right - r.left, r.bottom - r.top);
}

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CRectShape::CRectShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CRectShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  ShapeGraphics g(dc);
  paint(g.graphics, dx, dy);
}

void CRectShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (inside_area(left, top, right, bottom)) paint(graphics, left, top);
}

void CRectShape::paint(Gdiplus::Graphics& graphics, int ox, int oy) {
  const Gdiplus::Rect r = Moved(box(), ox, oy);
  if (filled_) {
    Gdiplus::SolidBrush brush(Opaque(fill_color_));
    graphics.FillRectangle(&brush, r);
    return;
  }
  const Gdiplus::Pen pen = stroke_pen();
  graphics.DrawRectangle(&pen, r);
}

bool CRectShape::hit_test(POINT point, int dx, int dy) {
  Gdiplus::GraphicsPath path;
  path.AddRectangle(spanned_box(dx, dy));
  selected_ = hits_outline(path, point);
  return selected_;
}

CEllipseShape::CEllipseShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CEllipseShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  ShapeGraphics g(dc);
  const Gdiplus::Rect r = spanned_box(dx, dy);
  const Gdiplus::Pen pen = stroke_pen();
  g.graphics.DrawEllipse(&pen, r.X, r.Y, r.Width, r.Height);
}

void CEllipseShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (!inside_area(left, top, right, bottom)) return;
  const Gdiplus::Rect r = Moved(box(), left, top);
  const Gdiplus::Pen pen = stroke_pen();
  graphics.DrawEllipse(&pen, r.X, r.Y, r.Width, r.Height);
}

bool CEllipseShape::hit_test(POINT point, int dx, int dy) {
  const Gdiplus::Rect r = spanned_box(dx, dy);
  Gdiplus::GraphicsPath path;
  path.AddEllipse(r.X, r.Y, r.Width, r.Height);
  selected_ = hits_outline(path, point);
  return selected_;
}

CArcShape::CArcShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CArcShape::draw(HDC dc, int dx, int dy) {
  const Gdiplus::Rect r = spanned_box(dx, dy);
  if (!valid_ || r.Width == 0 || r.Height == 0) return;
  ShapeGraphics g(dc);
  const Gdiplus::Pen pen = stroke_pen();
  g.graphics.DrawArc(&pen, r.X, r.Y, r.Width, r.Height, start_angle_, sweep_angle_);
}

void CArcShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (!inside_area(left, top, right, bottom)) return;
  const Gdiplus::Rect r = Moved(box(), left, top);
  if (r.Width == 0 || r.Height == 0) return;
  const Gdiplus::Pen pen = stroke_pen();
  graphics.DrawArc(&pen, r.X, r.Y, r.Width, r.Height, start_angle_, sweep_angle_);
}

bool CArcShape::hit_test(POINT point, int dx, int dy) {
  const Gdiplus::Rect r = spanned_box(dx, dy);
  Gdiplus::GraphicsPath path;
  path.AddArc(r.X, r.Y, r.Width, r.Height, start_angle_, sweep_angle_);
  selected_ = path.GetLastStatus() == Gdiplus::Ok && hits_outline(path, point);
  return selected_;
}

void CArcShape::from_xml(const TiXmlElement* element) {
  CShapeBase::from_xml(element);
  if (const char* start = element->Attribute("start")) start_angle_ = static_cast<float>(read_real(start));
  if (const char* sweep = element->Attribute("sweep")) sweep_angle_ = static_cast<float>(read_real(sweep));
}

TiXmlElement* CArcShape::to_xml() {
  TiXmlElement* element = CShapeBase::to_xml();
  element->SetAttribute("start", xml_real(start_angle_).c_str());
  element->SetAttribute("sweep", xml_real(sweep_angle_).c_str());
  return element;
}

CMaskShape::CMaskShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {
  border_ = 1;
  pen_size_ = 2.0f;
}

bool CMaskShape::sees_frame() {
  auto* mask = dynamic_cast<IMaskInfoDelegate*>(info_);
  return mask && (mask->is_page_owner() || is_creator(mask->get_user_id()));
}

void CMaskShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  ShapeGraphics g(dc);
  const Gdiplus::Rect r = Moved(box(), dx, dy);
  if (!dynamic_cast<IMaskInfoDelegate*>(info_)) {
    const Gdiplus::Pen pen = stroke_pen();
    g.graphics.DrawRectangle(&pen, r);
    return;
  }
  if (!sees_frame()) {
    if (show_) return;
    filled_ = true;
    Gdiplus::SolidBrush brush(Opaque(fill_color_));
    g.graphics.FillRectangle(&brush, r);
    return;
  }
  color_ = show_ ? 0xFF0000 : 0x0000FF;
  filled_ = false;
  border_ = 1;
  const Gdiplus::Pen pen = stroke_pen();
  g.graphics.DrawRectangle(&pen, r);
  if (show_) return;
  g.graphics.DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
  g.graphics.DrawLine(&pen, r.X + r.Width, r.Y, r.X, r.Y + r.Height);
}

bool CMaskShape::hit_test(POINT point, int dx, int dy) {
  Gdiplus::GraphicsPath path;
  path.AddRectangle(spanned_box(dx, dy));
  selected_ = hits_outline(path, point);
  return selected_;
}

bool CMaskShape::hit_test_at(POINT point) {
  if (!sees_frame()) return false;
  RECT r{};
  get_rect(&r);
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return false;
  show_ = !show_;
  return true;
}

void CMaskShape::from_xml(const TiXmlElement* element) {
  int show = 0;
  if (read_int(element, "show", &show)) show_ = show != 0;
  CShapeBase::from_xml(element);
}

TiXmlElement* CMaskShape::to_xml() {
  TiXmlElement* element = CShapeBase::to_xml();
  element->SetAttribute("show", show_ ? 1 : 0);
  return element;
}

CPointShape::CPointShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CPointShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  POINT s{};
  get_start(&s);
  if (!valid_ || s.x < left || s.x >= right || s.y < top || s.y >= bottom) return;
  Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF00FF00u));
  graphics.FillRectangle(&brush, static_cast<INT>(s.x - 2 - left), static_cast<INT>(s.y - 2 - top), 4, 4);
}

}  // namespace DRAW_SHAPE
