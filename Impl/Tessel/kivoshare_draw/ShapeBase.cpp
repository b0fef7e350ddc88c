#include "Tessel/kivoshare_draw/ShapeBase.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "Platform/user/InputState.h"
#include "Platform/user/WindowState.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/ShapeIds.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"

namespace DRAW_SHAPE {
namespace {

RECT Normalised(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Greater than half rounds up, anything else is cut toward zero.
LONG RoundHalfUp(double v) {
  LONG whole = static_cast<LONG>(std::trunc(v));
  if (v - whole > 0.5) ++whole;
  return whole;
}

LONG Map(LONG v, LONG from0, LONG from1, LONG to0, LONG to1) {
  return RoundHalfUp(static_cast<double>(v - from0) * (to1 - to0) / (from1 - from0) + to0);
}

}  // namespace

CShapeBase::CShapeBase(HWND page_window, IInfoDelegate* info, int create_param)
    : page_window_(page_window), info_(info), create_param_(create_param), id_(next_shape_id()) {}

RECT CShapeBase::page_rect() {
  RECT area{0, 0, 0, 0};
  if (info_) info_->get_page_rect(&area);
  return area;
}

POINT CShapeBase::pixel(const PERCENT_SCREEN::PerPoint& point) { return to_pixel(page_rect(), point.x, point.y); }

PERCENT_SCREEN::PerPoint CShapeBase::fraction(int x, int y) { return to_fraction(page_rect(), x, y); }

RECT CShapeBase::box() { return Normalised(pixel(start_), pixel(end_)); }

Gdiplus::Rect CShapeBase::spanned_box(int dx, int dy) {
  const POINT s = pixel(start_), e = pixel(end_);
  return Gdiplus::Rect(s.x - dx, s.y - dy, e.x - s.x, e.y - s.y);
}

Gdiplus::Pen CShapeBase::stroke_pen() {
  const float width = static_cast<float>(static_cast<int>(pen_size_) + (selected_ ? 2 : 0));
  Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(color_), GetGValue(color_), GetBValue(color_)), width);
  pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(border_));
  return pen;
}

Gdiplus::Pen CShapeBase::hit_pen() {
  const float width = static_cast<float>(static_cast<int>(std::max(pen_size_, 10.0f)));
  return Gdiplus::Pen(Gdiplus::Color(255, GetRValue(color_), GetGValue(color_), GetBValue(color_)), width);
}

bool CShapeBase::hits_outline(const Gdiplus::GraphicsPath& path, POINT point) {
  const Gdiplus::Pen pen = hit_pen();
  return path.IsOutlineVisible(point.x, point.y, &pen) != FALSE;
}

bool CShapeBase::inside_area(int left, int top, int right, int bottom) {
  auto inside = [&](POINT p) { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; };
  return inside(pixel(start_)) && inside(pixel(end_));
}

void CShapeBase::invalidate(int dx, int dy) {
  RECT r{};
  get_rect(&r);
  r = RECT{r.left - dx - 10, r.top - dy - 10, r.right - dx + 10, r.bottom - dy + 10};
  InvalidateRect(page_window_, &r, TRUE);
}

void CShapeBase::mouse_down(POINT point, int dx, int dy) {
  RECT client{};
  GetClientRect(page_window_, &client);
  POINT topLeft{client.left, client.top}, bottomRight{client.right + 1, client.bottom + 1};
  ClientToScreen(page_window_, &topLeft);
  ClientToScreen(page_window_, &bottomRight);
  const RECT clip{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ClipCursor(&clip);
  finished_ = false;
  valid_ = true;
  mouse_move(point, dx, dy);
}

void CShapeBase::mouse_move(POINT point, int dx, int dy) {
  const RECT area = page_rect();
  if (point.x < area.left || point.x >= area.right || point.y < area.top || point.y >= area.bottom) return;
  prev_end_ = end_;
  end_ = fraction(point.x + dx, point.y + dy);
  if (start_pending_) {
    start_ = end_;
    start_pending_ = false;
  }
  invalidate(dx, dy);
}

void CShapeBase::mouse_up(POINT point, int dx, int dy) {
  if (finished_) return;
  finished_ = true;
  ClipCursor(nullptr);
  if (point.x == 0 && point.y == 0) return;
  mouse_move(point, dx, dy);
  const POINT s = pixel(start_), e = pixel(end_);
  if (s.x == e.x && s.y == e.y) valid_ = false;
}

void CShapeBase::draw(HDC, int, int) {}

void CShapeBase::draw_to(Gdiplus::Graphics&, int, int, int, int) {}

void CShapeBase::get_rect(RECT* rect) {
  if (!rect) return;
  const POINT s = pixel(start_);
  const RECT first = Normalised(s, pixel(end_));
  const RECT second = Normalised(s, pixel(prev_end_));
  if (Empty(first) && Empty(second)) {
    *rect = first;
    return;
  }
  if (Empty(first) || Empty(second)) {
    *rect = Empty(first) ? second : first;
    return;
  }
  *rect = RECT{std::min(first.left, second.left), std::min(first.top, second.top), std::max(first.right, second.right),
               std::max(first.bottom, second.bottom)};
}

bool CShapeBase::select_in_rect(const RECT& rect) {
  RECT r{};
  get_rect(&r);
  selected_ = r.left >= rect.left && r.top >= rect.top && r.right <= rect.right && r.bottom <= rect.bottom;
  return selected_;
}

bool CShapeBase::hit_test(POINT, int, int) { return false; }

bool CShapeBase::hit_test_at(POINT point) { return hit_test(point, 0, 0); }

void CShapeBase::set_selected(bool selected) { selected_ = selected; }

bool CShapeBase::is_selected() { return selected_; }

bool CShapeBase::get_selected_part(int* count) {
  if (count) *count = 0;
  return selected_;
}

void CShapeBase::get_update_rect(RECT* rect) { get_rect(rect); }

void CShapeBase::set_show_frame(bool show) { show_frame_ = show; }

void CShapeBase::move_by(int dx, int dy, int, int) {
  const POINT s = pixel(start_), e = pixel(end_);
  set_start(s.x + dx, s.y + dy);
  set_end(e.x + dx, e.y + dy);
  prev_end_ = end_;
}

void CShapeBase::resized_corners(int handle, int dx, int dy, POINT* start, POINT* end) {
  POINT s = pixel(start_), e = pixel(end_);
  LONG lx = 0, ly = 0;
  const int r = rotation_;
  if (r >= -89 && r <= 89) {
    lx = dx, ly = dy;
  } else if ((r >= 90 && r <= 180) || (r >= -360 && r <= -270)) {
    lx = dy, ly = -dx;
  } else if ((r >= 181 && r <= 269) || (r >= -269 && r <= -181)) {
    lx = -dx, ly = -dy;
  } else if ((r >= 270 && r <= 360) || (r >= -180 && r <= -90)) {
    lx = -dy, ly = dx;
  }
  if (handle == 1 || handle == 7 || handle == 8) s.x += lx;
  if (handle == 3 || handle == 4 || handle == 5) e.x += lx;
  if (handle == 1 || handle == 2 || handle == 3) s.y += ly;
  if (handle == 5 || handle == 6 || handle == 7) e.y += ly;
  *start = s;
  *end = e;
}

void CShapeBase::get_resize_rect(RECT* rect, int handle, int dx, int dy) {
  POINT s{}, e{};
  resized_corners(handle, dx, dy, &s, &e);
  if (rect) *rect = Normalised(s, e);
}

void CShapeBase::resize(int handle, int dx, int dy, int, int) {
  if (handle == 0) return;
  POINT s{}, e{};
  resized_corners(handle, dx, dy, &s, &e);
  set_start(s.x, s.y);
  set_end(e.x, e.y);
  prev_end_ = end_;
}

void CShapeBase::scale_saved_rect(const RECT& from, const RECT& to) {
  // A degenerate area has no scale: the coordinates stay as they are.
  if (from.right == from.left || from.bottom == from.top) return;
  saved_rect_ = RECT{Map(saved_rect_.left, from.left, from.right, to.left, to.right),
                     Map(saved_rect_.top, from.top, from.bottom, to.top, to.bottom),
                     Map(saved_rect_.right, from.left, from.right, to.left, to.right),
                     Map(saved_rect_.bottom, from.top, from.bottom, to.top, to.bottom)};
}

void CShapeBase::scale_if_selected(const RECT& from, const RECT& to, int, int) {
  if (!selected_) return;
  const RECT kept = saved_rect_;
  scale_saved_rect(from, to);
  const RECT mapped = saved_rect_;
  saved_rect_ = kept;
  set_start(mapped.left, mapped.top);
  set_end(mapped.right, mapped.bottom);
  set_prev_end(mapped.right, mapped.bottom);
}

void CShapeBase::rotate_by(int degrees) { rotation_ = (rotation_ + degrees) % 360; }

void CShapeBase::save_rect() {
  const POINT s = pixel(start_), e = pixel(end_);
  saved_rect_ = RECT{s.x, s.y, e.x, e.y};
}

void CShapeBase::offset_saved_rect(int dx, int dy) {
  saved_rect_ = RECT{saved_rect_.left + dx, saved_rect_.top + dy, saved_rect_.right + dx, saved_rect_.bottom + dy};
}

// The group's angle counts from the drag's start, so the saved rectangle stays as it was saved.
void CShapeBase::rotate_about(int degrees, int cx, int cy, int, int) {
  if (degrees == 0) return;
  const int mx = (saved_rect_.left + saved_rect_.right) / 2, my = (saved_rect_.top + saved_rect_.bottom) / 2;
  const POINT turned = DRAW_SHAPE::rotate_point(mx, my, cx, cy, degrees);
  const LONG ox = turned.x - mx, oy = turned.y - my;
  set_start(saved_rect_.left + ox, saved_rect_.top + oy);
  set_end(saved_rect_.right + ox, saved_rect_.bottom + oy);
  set_prev_end(saved_rect_.right + ox, saved_rect_.bottom + oy);
}

void CShapeBase::clear_saved_rect() { saved_rect_ = RECT{0, 0, 0, 0}; }

double CShapeBase::angle_of_drag(int ax, int ay, int bx, int by) {
  RECT r{};
  get_rect(&r);
  return angle_about(ax, ay, bx, by, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

double CShapeBase::angle_about(int ax, int ay, int bx, int by, int cx, int cy) {
  return DRAW_SHAPE::angle_about(ax, ay, bx, by, cx, cy);
}

void CShapeBase::rotate_point(POINT* out, int x, int y, int cx, int cy, int degrees) {
  if (out) *out = DRAW_SHAPE::rotate_point(x, y, cx, cy, degrees);
}

void CShapeBase::move_vertex(ULONG, const POINT*, int, int) {}
void CShapeBase::move_vertices(ULONG, int, int, int, int) {}
void CShapeBase::set_label_text(ULONG, const std::wstring&, int, int) {}
bool CShapeBase::find_vertex_at(int, int, int, int) { return false; }
void CShapeBase::add_segment(int, int, int, int, int, int, bool) {}
void CShapeBase::update_layout() {}

bool CShapeBase::is_farther_than(POINT p, POINT q, int limit) { return DRAW_SHAPE::is_farther_than(p, q, limit); }

bool CShapeBase::is_valid() {
  RECT r{};
  get_rect(&r);
  if (r.right - r.left < 1 && r.bottom - r.top < 1) return false;
  return valid_;
}

bool CShapeBase::is_creator(ULONG user_id) { return user_id == creator_; }

bool CShapeBase::same_point(const PERCENT_SCREEN::PerPoint& p, const PERCENT_SCREEN::PerPoint& q) {
  return p.x == q.x && p.y == q.y;
}

int CShapeBase::hit_handle(POINT, int*, int* handle, ULONG*) {
  if (handle) *handle = 0;
  return 0;
}

void CShapeBase::set_start(int x, int y) { start_ = fraction(x, y); }
void CShapeBase::get_start(POINT* point) {
  if (point) *point = pixel(start_);
}
void CShapeBase::set_end(int x, int y) { end_ = fraction(x, y); }
void CShapeBase::get_end(POINT* point) {
  if (point) *point = pixel(end_);
}
void CShapeBase::set_prev_end(int x, int y) { prev_end_ = fraction(x, y); }
void CShapeBase::get_prev_end(POINT* point) {
  if (point) *point = pixel(prev_end_);
}

bool CShapeBase::delete_selected() { return selected_; }
void CShapeBase::place_at(int, int) {}
void CShapeBase::set_text(const std::wstring&) {}

bool CShapeBase::get_text(RECT* rect, std::wstring* text, ULONG) {
  get_rect(rect);
  if (text) text->clear();
  return true;
}

bool CShapeBase::is_filled() { return filled_; }
void CShapeBase::set_filled(bool filled) { filled_ = filled; }


TiXmlElement* CShapeBase::new_element() {
  auto* element = new TiXmlElement("object");
  element->SetAttribute("ver", 3);
  element->SetAttribute("color", xml_color(color_).c_str());
  element->SetAttribute("size", static_cast<int>(pen_size_));
  write_ulong(element, "id", id_);
  write_ulong(element, "creator", creator_);
  element->SetAttribute("border", border_);
  element->SetAttribute("x1", xml_real(start_.x).c_str());
  element->SetAttribute("y1", xml_real(start_.y).c_str());
  element->SetAttribute("x2", xml_real(end_.x).c_str());
  element->SetAttribute("y2", xml_real(end_.y).c_str());
  return element;
}

void CShapeBase::write_type(TiXmlElement* element) { element->SetAttribute("type", get_type()); }

TiXmlElement* CShapeBase::to_xml() {
  TiXmlElement* element = new_element();
  write_type(element);
  return element;
}

void CShapeBase::from_xml(const TiXmlElement* element) {
  if (!element) return;
  if (const char* color = element->Attribute("color")) color_ = read_color(color);
  read_ulong(element, "id", &id_);
  read_ulong(element, "creator", &creator_);
  int size = 0;
  if (read_int(element, "size", &size)) pen_size_ = static_cast<float>(size);
  read_int(element, "border", &border_);
  start_.x = read_real(element->Attribute("x1"));
  start_.y = read_real(element->Attribute("y1"));
  start_.t = 0;
  if (const char* x2 = element->Attribute("x2")) end_.x = read_real(x2);
  if (const char* y2 = element->Attribute("y2")) end_.y = read_real(y2);
  prev_end_ = end_;
  finished_ = true;
  valid_ = true;
  selected_ = false;
  start_pending_ = false;
  const POINT s = pixel(start_), e = pixel(end_);
  loaded_width_ = e.x - s.x;
  loaded_height_ = e.y - s.y;
}

}  // namespace DRAW_SHAPE
