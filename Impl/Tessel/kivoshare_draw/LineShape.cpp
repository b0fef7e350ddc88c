#include "Tessel/kivoshare_draw/BasicShapes.h"

namespace DRAW_SHAPE {

CLineShape::CLineShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CLineShape::mouse_down(POINT point, int dx, int dy) {
  CShapeBase::mouse_down(point, dx, dy);
  get_start(&start_pixel_);
}

void CLineShape::mouse_up(POINT point, int dx, int dy) {
  CShapeBase::mouse_up(point, dx, dy);
  get_end(&end_pixel_);
}

// The pixel ends are taken from the fractions first: a line read from XML, resized or shown on a
// page of another size since it was drawn would otherwise jump back to where it was drawn.
void CLineShape::move_by(int dx, int dy, int, int) {
  get_start(&start_pixel_);
  get_end(&end_pixel_);
  start_pixel_ = POINT{start_pixel_.x + dx, start_pixel_.y + dy};
  end_pixel_ = POINT{end_pixel_.x + dx, end_pixel_.y + dy};
  set_start(start_pixel_.x, start_pixel_.y);
  set_end(end_pixel_.x, end_pixel_.y);
  prev_end_ = end_;
}

void CLineShape::paint(Gdiplus::Graphics& graphics, int ox, int oy) {
  POINT s{}, e{};
  get_start(&s);
  get_end(&e);
  const Gdiplus::Pen pen = stroke_pen();
  graphics.DrawLine(&pen, static_cast<INT>(s.x - ox), static_cast<INT>(s.y - oy), static_cast<INT>(e.x - ox),
                    static_cast<INT>(e.y - oy));
}

void CLineShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  ShapeGraphics g(dc);
  paint(g.graphics, dx, dy);
}

void CLineShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (!inside_area(left, top, right, bottom)) return;
  paint(graphics, left, top);
}

bool CLineShape::hit_test(POINT point, int dx, int dy) {
  POINT s{}, e{};
  get_start(&s);
  get_end(&e);
  Gdiplus::GraphicsPath path;
  path.AddLine(static_cast<INT>(s.x - dx), static_cast<INT>(s.y - dy), static_cast<INT>(e.x - dx),
               static_cast<INT>(e.y - dy));
  selected_ = hits_outline(path, point);
  return selected_;
}

}  // namespace DRAW_SHAPE
