// Selecting, hitting, editing and transforming a math figure and its parts.
#include <algorithm>
#include <cmath>
#include <set>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdi/Regions.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/ShapeIds.h"

namespace DRAW_SHAPE {
namespace {

bool IsLine(const CMathShape::Part& part) { return part->get_type() == 16 || part->get_type() == 17; }
bool IsPoint(const CMathShape::Part& part) { return part->get_type() == 35; }
bool IsLabel(const CMathShape::Part& part) { return part->get_type() == 23; }
bool IsLineOrPoint(const CMathShape::Part& part) { return IsLine(part) || IsPoint(part); }
bool IsEditable(const CMathShape::Part& part) { return IsLineOrPoint(part) || IsLabel(part); }

// Alternate fill rule, as every hit of a part is measured.
bool InPolygon(const std::vector<POINT>& corners, POINT p) {
  HRGN region = CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), ALTERNATE);
  if (!region) return false;
  const bool inside = PtInRegion(region, p.x, p.y) != FALSE;
  DeleteObject(reinterpret_cast<HGDIOBJ>(region));
  return inside;
}

bool InBox(POINT p, LONG left, LONG top, LONG right, LONG bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// The integer part, plus 1 for a fraction above one half (or from one half on).
LONG Rounded(double v, bool include_half) {
  LONG whole = static_cast<LONG>(std::trunc(v));
  const double fraction = v - whole;
  if (include_half ? fraction >= 0.5 : fraction > 0.5) ++whole;
  return whole;
}

LONG MapAxis(LONG v, LONG from0, LONG from1, LONG to0, LONG to1) {
  if (from1 == from0) return v;
  return Rounded(static_cast<double>(v - from0) * (to1 - to0) / (from1 - from0) + to0, false);
}

}  // namespace

POINT CMathShape::turned(POINT point, POINT c) const {
  return rotation_ == 0 ? point : DRAW_SHAPE::rotate_point(point.x, point.y, c.x, c.y, rotation_);
}

std::vector<POINT> CMathShape::segment_band(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return {{x1 - 3, y1}, {x1 + 3, y1}, {x2 + 3, y2}, {x2 - 3, y2}};
  const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  const double rise = std::abs(y1 - ym), run = std::abs(x1 - xm);
  // A segment one pixel wide has its middle on its first end: its slope counts as upright.
  const int g = run == 0 ? (rise == 0 ? 0 : 90) : static_cast<int>(std::fabs(std::atan(rise / run)) * 180.0 / 3.14159265358979);
  if (g <= 29) return {{x1, y1 - 3}, {x1, y1 + 3}, {x2, y2 + 3}, {x2, y2 - 3}};
  if (g >= 60 && g <= 89) return {{x1 - 3, y1}, {x1 + 3, y1}, {x2 + 3, y2}, {x2 - 3, y2}};
  return {{x1 - 7, y1}, {x1 + 7, y1}, {x2 + 7, y2}, {x2 - 7, y2}};
}

bool CMathShape::select_in_rect(const RECT& rect) {
  if (CShapeBase::select_in_rect(rect)) return true;
  int counted = 0, chosen = 0;
  for (const Part& part : parts_) {
    if (!IsLineOrPoint(part)) continue;
    ++counted;
    RECT r{};
    part->get_rect(&r);
    if (r.left >= rect.left && r.top >= rect.top && r.right <= rect.right && r.bottom <= rect.bottom) {
      part->set_selected(true);
      ++chosen;
    }
  }
  if (counted > 0 && chosen == counted) {
    set_selected(false);
    selected_ = true;
  }
  return chosen > 0;
}

bool CMathShape::hit_test(POINT point, int dx, int dy) {
  POINT c = centre();
  c = POINT{c.x - dx, c.y - dy};
  auto window = [&](POINT p) { return turned(POINT{p.x - dx, p.y - dy}, c); };
  bool any = false;
  for (const Part& part : parts_) {
    if (!IsPoint(part)) continue;
    POINT s{};
    part->get_start(&s);
    s = window(s);
    if (InBox(point, s.x - 3, s.y - 3, s.x + 3, s.y + 3)) part->set_selected(any = true);
  }
  if (any) return true;
  for (const Part& part : parts_) {
    if (!IsLine(part)) continue;
    POINT s{}, e{};
    part->get_start(&s);
    part->get_end(&e);
    s = window(s);
    e = window(e);
    if (InPolygon(segment_band(s.x, s.y, e.x, e.y), point)) part->set_selected(any = true);
  }
  if (any) return true;
  for (const Part& part : parts_) {
    if (!IsLabel(part)) continue;
    RECT r{};
    part->get_rect(&r);
    const std::vector<POINT> corners{window({r.left, r.top}), window({r.right, r.top}), window({r.right, r.bottom}),
                                     window({r.left, r.bottom})};
    if (InPolygon(corners, point)) part->set_selected(any = true);
  }
  return any;
}

bool CMathShape::hit_test_at(POINT point) {
  if (!info_ || !is_creator(info_->get_user_id())) return false;
  RECT r{};
  get_rect(&r);
  selected_ = InBox(point, r.left, r.top, r.right, r.bottom);
  return selected_;
}

void CMathShape::set_selected(bool selected) {
  selected_ = selected;
  for (const Part& part : parts_) {
    if (IsEditable(part)) part->set_selected(selected);
  }
}

bool CMathShape::is_selected() {
  return selected_ || std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return IsEditable(p) && p->is_selected(); });
}

bool CMathShape::get_selected_part(int* count) {
  if (count) *count = 0;
  if (selected_) return true;
  if (!is_vertex_figure()) return false;
  int all = 0, chosen = 0;
  for (const Part& part : parts_) {
    if (!IsLineOrPoint(part)) continue;
    ++all;
    if (part->is_selected()) ++chosen;
  }
  if (chosen == all) return true;
  if (count) *count = chosen;
  return false;
}

void CMathShape::get_update_rect(RECT* rect) {
  if (!rect) return;
  if (selected_) {
    get_rect(rect);
    return;
  }
  bool any = false;
  *rect = RECT{0, 0, 0, 0};
  for (const Part& part : parts_) {
    if (!part->is_selected()) continue;
    RECT r{};
    part->get_rect(&r);
    *rect = any ? RECT{std::min(rect->left, r.left), std::min(rect->top, r.top), std::max(rect->right, r.right),
                       std::max(rect->bottom, r.bottom)}
                : r;
    any = true;
  }
}

RECT CMathShape::handle_box(int handle, const RECT& r, POINT c) const {
  const LONG mx = (r.left + r.right - 7) / 2, my = (r.top + r.bottom - 7) / 2;
  const POINT corners[] = {{r.left, r.top},      {mx, r.top},        {r.right - 7, r.top}, {r.right - 7, my},
                           {r.right - 7, r.bottom - 7}, {mx, r.bottom - 7}, {r.left, r.bottom - 7}, {r.left, my},
                           {mx - 7, r.top - 31}};
  const POINT corner = corners[handle - 1];
  const LONG size = handle == 9 ? 21 : 7, half = size / 2;
  const POINT middle = turned(POINT{corner.x + half, corner.y + half}, c);
  return RECT{middle.x - half, middle.y - half, middle.x - half + size, middle.y - half + size};
}

int CMathShape::hit_part(POINT point, int* cursor, ULONG* part_id) {
  if (!valid_ || !finished_ || parts_.empty() || !is_vertex_figure()) return 0;
  const POINT c = centre();
  for (const Part& part : parts_) {
    if (!selected_ && !part->is_selected()) continue;
    int code = 0;
    if (IsLine(part)) {
      POINT s{}, e{};
      part->get_start(&s);
      part->get_end(&e);
      s = turned(s, c);
      e = turned(e, c);
      if (InPolygon(segment_band(s.x, s.y, e.x, e.y), point)) code = 2;
    } else if (IsLabel(part)) {
      RECT r{};
      part->get_rect(&r);
      const std::vector<POINT> corners{turned({r.left, r.top}, c), turned({r.right, r.top}, c),
                                       turned({r.right, r.bottom}, c), turned({r.left, r.bottom}, c)};
      if (InPolygon(corners, point)) code = 4;
    } else if (IsPoint(part)) {
      POINT s{};
      part->get_start(&s);
      s = turned(s, c);
      if (InBox(point, s.x - 3, s.y - 3, s.x + 3, s.y + 3)) code = 1;
    }
    if (code == 0) continue;
    if (part_id) *part_id = part->id();
    if (cursor) *cursor = code == 4 ? kCursorIBeam : kCursorHand;
    return code;
  }
  return 0;
}

int CMathShape::hit_handle(POINT point, int* cursor, int* code, ULONG* part_id) {
  if (!valid_) return 0;
  RECT r{};
  get_rect(&r);
  const POINT c = centre();
  if (selected_) {
    const int angle = std::abs(rotation_);
    const bool swapped = rotation_ != 0 && ((angle >= 90 && angle <= 180) || (angle >= 270 && angle <= 360));
    for (int handle : {1, 5, 3, 7, 2, 6, 8, 4}) {
      const RECT b = handle_box(handle, r, c);
      if (!InBox(point, b.left, b.top, b.right, b.bottom)) continue;
      int shape = handle == 1 || handle == 5 ? kCursorSizeNWSE : handle == 3 || handle == 7 ? kCursorSizeNESW
                  : handle == 2 || handle == 6 ? kCursorSizeNS : kCursorSizeWE;
      if (swapped) {
        shape = shape == kCursorSizeNWSE ? kCursorSizeNESW : shape == kCursorSizeNESW ? kCursorSizeNWSE
                : shape == kCursorSizeNS ? kCursorSizeWE : kCursorSizeNS;
      }
      if (code) *code = handle;
      if (cursor) *cursor = shape;
      return 2;
    }
    const RECT b = handle_box(9, r, c);
    if (InBox(point, b.left, b.top, b.right, b.bottom)) {
      if (cursor) *cursor = kCursorHand;
      return 3;
    }
  }
  int part_cursor = 0;
  if (const int part_code = hit_part(point, &part_cursor, part_id)) {
    if (code) *code = part_code;
    if (cursor) *cursor = part_cursor;
    return 4;
  }
  if (selected_) {
    std::vector<POINT> frame;
    for (int handle : {1, 3, 5, 7}) {
      const RECT b = handle_box(handle, r, c);
      frame.push_back(POINT{b.left, b.top});
    }
    if (InPolygon(frame, point)) {
      if (cursor) *cursor = kCursorSizeAll;
      return 1;
    }
  }
  return 0;
}

std::vector<ULONG> CMathShape::collect_selected_vertices() const {
  std::vector<ULONG> ids;
  if (selected_) {
    for (const auto& v : snapshot_) ids.push_back(v.first);
    return ids;
  }
  std::set<ULONG> seen;
  for (const Part& part : parts_) {
    if (!part->is_selected()) continue;
    if (IsPoint(part) && seen.insert(part->id()).second) ids.push_back(part->id());
    if (!IsLine(part)) continue;
    for (ULONG v : vertices_of_part(part->id())) {
      if (seen.insert(v).second) ids.push_back(v);
    }
  }
  return ids;
}

void CMathShape::move_by(int dx, int dy, int sx, int sy) {
  if (!is_vertex_figure()) {
    CShapeBase::move_by(dx, dy);
    build_parts(sx, sy);
    return;
  }
  if (vertices_.empty()) return;
  if (selected_) {
    CShapeBase::move_by(dx, dy);
    for (auto& v : vertices_) v.second = POINT{v.second.x + dx, v.second.y + dy};
  } else {
    for (ULONG id : collect_selected_vertices()) {
      POINT at{};
      if (vertex_position(id, &at)) vertices_[id] = POINT{at.x + dx, at.y + dy};
    }
  }
  layout_parts();
  fit_to_parts();
}

void CMathShape::resize(int handle, int dx, int dy, int sx, int sy) {
  if (handle == 0) return;
  if (!is_vertex_figure()) {
    CShapeBase::resize(handle, dx, dy);
    build_parts(sx, sy);
    return;
  }
  if (vertices_.empty() || (dx == 0 && dy == 0)) return;
  RECT old{}, wanted{};
  get_rect(&old);
  get_resize_rect(&wanted, handle, dx, dy);
  const LONG w = wanted.right - wanted.left, h = wanted.bottom - wanted.top;
  // Below 141 pixels a figure may still grow, but not shrink.
  if ((w < 141 || h < 141) && (w < old.right - old.left || h < old.bottom - old.top)) return;
  CShapeBase::resize(handle, dx, dy);
  RECT now{};
  get_rect(&now);
  const RECT from{old.left + 10, old.top + 10, old.right - 10, old.bottom - 10};
  const RECT to{now.left + 10, now.top + 10, now.right - 10, now.bottom - 10};
  const double fx = from.right > from.left ? double(to.right - to.left) / (from.right - from.left) : 1.0;
  const double fy = from.bottom > from.top ? double(to.bottom - to.top) / (from.bottom - from.top) : 1.0;
  for (auto& v : vertices_) {
    v.second = POINT{to.left + Rounded((v.second.x - from.left) * fx, true), to.top + Rounded((v.second.y - from.top) * fy, true)};
  }
  layout_parts();
  fit_to_parts();
}

void CMathShape::save_rect() {
  CShapeBase::save_rect();
  if (is_vertex_figure() && !vertices_.empty()) snapshot_ = vertices_;
}

void CMathShape::offset_saved_rect(int dx, int dy) {
  CShapeBase::offset_saved_rect(dx, dy);
  if (!is_vertex_figure() || snapshot_.empty()) return;
  for (const Part& part : parts_) {
    if (!IsPoint(part) || (!selected_ && !part->is_selected())) continue;
    const auto found = snapshot_.find(part->id());
    if (found != snapshot_.end()) found->second = POINT{found->second.x + dx, found->second.y + dy};
  }
}

void CMathShape::clear_saved_rect() {
  CShapeBase::clear_saved_rect();
  snapshot_.clear();
}

void CMathShape::rotate_about(int degrees, int cx, int cy, int sx, int sy) {
  if (!is_vertex_figure()) {
    CShapeBase::rotate_about(degrees, cx, cy);
    build_parts(sx, sy);
    return;
  }
  if (degrees == 0 || vertices_.empty()) return;
  const std::vector<ULONG> chosen = collect_selected_vertices();
  if (chosen.empty()) return;
  vertices_ = snapshot_;
  for (ULONG id : chosen) {
    const auto found = vertices_.find(id);
    if (found != vertices_.end()) found->second = DRAW_SHAPE::rotate_point(found->second.x, found->second.y, cx, cy, degrees);
  }
  layout_parts();
  fit_to_parts();
}

void CMathShape::scale_if_selected(const RECT& from, const RECT& to, int sx, int sy) {
  if (!is_vertex_figure()) {
    CShapeBase::scale_if_selected(from, to);
    build_parts(sx, sy);
    return;
  }
  if (snapshot_.empty() || vertices_.empty()) return;
  const std::vector<ULONG> chosen = collect_selected_vertices();
  if (chosen.empty()) return;
  vertices_ = snapshot_;
  for (ULONG id : chosen) {
    const auto found = vertices_.find(id);
    if (found == vertices_.end()) continue;
    found->second = POINT{MapAxis(found->second.x, from.left, from.right, to.left, to.right),
                          MapAxis(found->second.y, from.top, from.bottom, to.top, to.bottom)};
  }
  layout_parts();
  fit_to_parts();
}

void CMathShape::scale_saved_rect(const RECT& from, const RECT& to) {
  if (!is_vertex_figure()) {
    CShapeBase::scale_saved_rect(from, to);
    return;
  }
  if (snapshot_.empty()) return;
  for (ULONG id : collect_selected_vertices()) {
    const auto found = snapshot_.find(id);
    if (found == snapshot_.end()) continue;
    found->second = POINT{MapAxis(found->second.x, from.left, from.right, to.left, to.right),
                          MapAxis(found->second.y, from.top, from.bottom, to.top, to.bottom)};
  }
}

bool CMathShape::find_vertex_at(int x, int y, int sx, int sy) { return vertex_near(x + sx, y + sy, nullptr); }

void CMathShape::add_segment(int x1, int y1, int x2, int y2, int sx, int sy, bool dashed) {
  ULONG first = 0, second = 0;
  vertex_near(x1 + sx, y1 + sy, &first);
  vertex_near(x2 + sx, y2 + sy, &second);
  const ULONG id = next_shape_id();
  add_line_part(POINT{x1, y1}, POINT{x2, y2}, sx, sy, id, dashed);
  link(first, id);
  link(second, id);
}

void CMathShape::move_vertex(ULONG vertex_id, const POINT* point, int, int) {
  if (!is_vertex_figure() || parts_.empty() || links_.empty() || vertices_.empty()) return;
  if (point && vertices_.count(vertex_id)) vertices_[vertex_id] = *point;
  layout_parts();
  fit_to_parts();
}

void CMathShape::move_vertices(ULONG line_id, int dx, int dy, int, int) {
  if (!is_vertex_figure() || parts_.empty() || links_.empty() || vertices_.empty()) return;
  const std::vector<ULONG> ends = vertices_of_part(line_id);
  if (ends.empty()) return;
  for (ULONG id : ends) {
    POINT at{};
    if (vertex_position(id, &at)) vertices_[id] = POINT{at.x + dx, at.y + dy};
  }
  layout_parts();
  fit_to_parts();
}

void CMathShape::set_label_text(ULONG label_id, const std::wstring& text, int, int) {
  for (const Part& part : parts_) {
    if (IsLabel(part) && part->id() == label_id) {
      part->set_text(text);
      return;
    }
  }
}

bool CMathShape::get_text(RECT* rect, std::wstring* text, ULONG label_id) {
  Part label;
  for (const Part& part : parts_) {
    if (IsLabel(part) && part->id() == label_id) {
      label = part;
      break;
    }
  }
  RECT r{};
  if (!label || !label->get_text(&r, text, 0)) return false;
  if (rotation_ != 0) {
    const POINT c = centre();
    const POINT corners[] = {turned({r.left, r.top}, c), turned({r.right, r.top}, c), turned({r.right, r.bottom}, c),
                             turned({r.left, r.bottom}, c)};
    r = RECT{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
      r = RECT{std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
    }
  }
  if (rect) *rect = r;
  return true;
}

void CMathShape::update_layout() {
  if (vertices_.empty()) return;
  for (const Part& part : parts_) {
    if (!IsPoint(part) || !vertices_.count(part->id())) continue;
    POINT s{};
    part->get_start(&s);
    vertices_[part->id()] = s;
  }
  layout_parts();
}

void CMathShape::remove_parts(const std::vector<ULONG>& ids) {
  for (ULONG id : ids) unlink_part(id);
  parts_.erase(std::remove_if(parts_.begin(), parts_.end(),
                              [&](const Part& p) { return std::find(ids.begin(), ids.end(), p->id()) != ids.end(); }),
               parts_.end());
}

bool CMathShape::delete_selected() {
  if (selected_) return true;
  std::vector<ULONG> noted;
  std::vector<Part> kept;
  for (const Part& part : parts_) {
    if (!part->is_selected() || !IsLineOrPoint(part)) {
      kept.push_back(part);
      continue;
    }
    if (IsLine(part)) {
      const std::vector<ULONG> ends = vertices_of_part(part->id());
      unlink_part(part->id());
      for (ULONG v : ends) {
        const std::vector<ULONG> left = parts_of_vertex(v);
        if (left.size() > 1) continue;
        if (left.size() == 1) {
          unlink_part(left[0]);
          noted.push_back(left[0]);
        }
        vertices_.erase(v);
        noted.push_back(v);
      }
    } else {
      for (ULONG linked : parts_of_vertex(part->id())) noted.push_back(linked);
      unlink_vertex(part->id());
      vertices_.erase(part->id());
    }
  }
  parts_ = kept;
  remove_parts(noted);
  std::vector<ULONG> labels, lonely;
  for (const Part& part : parts_) {
    if (!IsPoint(part)) continue;
    const std::vector<ULONG> linked = parts_of_vertex(part->id());
    if (linked.size() != 1) continue;
    labels.push_back(linked[0]);
    lonely.push_back(part->id());
  }
  for (ULONG v : lonely) {
    unlink_vertex(v);
    vertices_.erase(v);
  }
  remove_parts(lonely);
  remove_parts(labels);
  if (parts_.empty()) return true;
  fit_to_parts();
  return false;
}

}  // namespace DRAW_SHAPE
