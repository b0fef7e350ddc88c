#include <tinyxml.h>

#include <cstring>

#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/CurvePoints.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"

namespace DRAW_SHAPE {

CCurveShape::CCurveShape(HWND page_window, IInfoDelegate* info, int curve_kind)
    : CShapeBase(page_window, info, curve_kind), curve_kind_(curve_kind) {}

void CCurveShape::paint(Gdiplus::Graphics& graphics, int ox, int oy) {
  if (by_default_) {
    POINT s{}, e{};
    get_start(&s);
    get_end(&e);
    make_curve_points(curve_kind_, s.x - ox, s.y - oy, e.x - ox, e.y - oy, points_);
  }
  if (points_.empty()) return;
  std::vector<Gdiplus::Point> points;
  for (const POINT& p : points_) points.emplace_back(p.x, p.y);
  const Gdiplus::Pen pen = stroke_pen();
  graphics.DrawCurve(&pen, points.data(), static_cast<INT>(points.size()));
}

void CCurveShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  ShapeGraphics g(dc);
  paint(g.graphics, dx, dy);
}

void CCurveShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (!valid_ || !inside_area(left, top, right, bottom)) return;
  paint(graphics, left, top);
}

bool CCurveShape::hit_test(POINT point, int dx, int dy) {
  Gdiplus::GraphicsPath path;
  path.AddRectangle(spanned_box(dx, dy));
  selected_ = hits_outline(path, point);
  return selected_;
}

void CCurveShape::from_xml(const TiXmlElement* element) {
  CShapeBase::from_xml(element);
  read_int(element, "tp", &curve_kind_);
  const char* by_default = element->Attribute("bydefault");
  if (by_default && std::strcmp(by_default, "true") == 0) by_default_ = true;
}

TiXmlElement* CCurveShape::to_xml() {
  TiXmlElement* element = CShapeBase::to_xml();
  element->SetAttribute("tp", curve_kind_);
  element->SetAttribute("bydefault", "true");
  return element;
}

}  // namespace DRAW_SHAPE
