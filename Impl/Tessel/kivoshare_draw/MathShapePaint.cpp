// Painting a math figure: its parts into a bitmap that turns with the figure, its frame with
// the handles and the rotation mark, and the handles of its selected lines and points.
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/MathShape.h"

namespace DRAW_SHAPE {
namespace {

const Gdiplus::ARGB kFrameColour = 0xFFF4B842u;
const Gdiplus::ARGB kHandleColour = 0xFFF24B1Cu;

}  // namespace

void CMathShape::draw(HDC dc, int sx, int sy) {
  if (!valid_) return;
  draw_parts(dc, sx, sy);
  draw_frame(dc, sx, sy);
}

void CMathShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  for (const Part& part : parts_) part->draw_to(graphics, left, top, right, bottom);
}

void CMathShape::draw_parts(HDC dc, int sx, int sy) {
  const RECT r = box();
  const INT w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  Gdiplus::Bitmap picture(w, h, Gdiplus::PixelFormat32bppARGB);
  {
    Gdiplus::Graphics inside(&picture);
    inside.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    for (const Part& part : parts_) part->draw_to(inside, r.left, r.top, r.right, r.bottom);
  }
  ShapeGraphics g(dc);
  if (rotation_ == 0) {
    g.graphics.DrawImage(&picture, r.left - sx, r.top - sy);
    return;
  }
  g.graphics.TranslateTransform(static_cast<float>((r.left + r.right) / 2 - sx), static_cast<float>((r.top + r.bottom) / 2 - sy));
  g.graphics.RotateTransform(static_cast<float>(rotation_), Gdiplus::MatrixOrderPrepend);
  g.graphics.DrawImage(&picture, -(w / 2), -(h / 2), w, h);
  g.graphics.ResetTransform();
}

void CMathShape::draw_frame(HDC dc, int sx, int sy) {
  ShapeGraphics g(dc);
  RECT r{};
  get_rect(&r);
  const POINT c = centre();
  auto window = [&](const RECT& b, LONG inset) { return POINT{b.left + inset - sx, b.top + inset - sy}; };
  if (selected_ && show_frame_) {
    Gdiplus::Pen frame{Gdiplus::Color(kFrameColour), 2.0f};
    frame.SetDashStyle(Gdiplus::DashStyleDashDotDot);
    const POINT corners[] = {window(handle_box(1, r, c), 3), window(handle_box(3, r, c), 3), window(handle_box(5, r, c), 3),
                             window(handle_box(7, r, c), 3)};
    for (int i = 0; i < 4; ++i) {
      const POINT& a = corners[i];
      const POINT& b = corners[(i + 1) % 4];
      g.graphics.DrawLine(&frame, static_cast<INT>(a.x), static_cast<INT>(a.y), static_cast<INT>(b.x), static_cast<INT>(b.y));
    }
    if (!finished_) return;
    Gdiplus::SolidBrush handles{Gdiplus::Color(kHandleColour)};
    for (int handle = 1; handle <= 8; ++handle) {
      const POINT at = window(handle_box(handle, r, c), 0);
      g.graphics.FillRectangle(&handles, static_cast<INT>(at.x), static_cast<INT>(at.y), 7, 7);
    }
    Gdiplus::Pen mark{Gdiplus::Color(kFrameColour), 3.0f};
    mark.SetStartCap(Gdiplus::LineCapFlat);
    mark.SetEndCap(Gdiplus::LineCapArrowAnchor);
    const POINT at = window(handle_box(9, r, c), 0);
    g.graphics.DrawArc(&mark, static_cast<INT>(at.x), static_cast<INT>(at.y), 21, 21, 60, 330);
  }
  draw_part_handles(g.graphics, sx, sy, c);
}

void CMathShape::draw_part_handles(Gdiplus::Graphics& graphics, int sx, int sy, POINT c) {
  if (!valid_ || !finished_ || parts_.empty() || !is_vertex_figure()) return;
  Gdiplus::SolidBrush brush{Gdiplus::Color(kHandleColour)};
  auto dot = [&](POINT p) {
    const POINT at = turned(p, c);
    Gdiplus::GraphicsPath path;
    path.AddEllipse(static_cast<INT>(at.x - sx - 3), static_cast<INT>(at.y - sy - 3), 7, 7);
    graphics.FillPath(&brush, &path);
  };
  for (const Part& part : parts_) {
    const int type = part->get_type();
    if ((type != 16 && type != 17 && type != 35) || (!selected_ && !part->is_selected())) continue;
    POINT s{}, e{};
    part->get_start(&s);
    dot(s);
    if (type == 35) continue;
    part->get_end(&e);
    dot(e);
  }
}

}  // namespace DRAW_SHAPE
