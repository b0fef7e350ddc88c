// Building the math figure's parts, its vertex bookkeeping, the creation drag and its XML.
#include "Tessel/kivoshare_draw/MathShape.h"

#include <tinyxml.h>

#include <algorithm>

#include "Common/LogHelper.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/ShapeFactory.h"
#include "Tessel/kivoshare_draw/ShapeIds.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"
#include "Tessel/kivoshare_draw/TextShape.h"

namespace DRAW_SHAPE {
namespace {

struct Vertex {
  const wchar_t* name;
  LONG x, y;
  int corner;
};

struct Edge {
  int from, to;
  bool dashed;
};

struct Figure {
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;
};

// The vertices and lines of a polygonal kind over the box (L, T, R, B); m is the horizontal
// middle, computed on window positions as the figure was always drawn.
Figure VertexFigure(int kind, LONG L, LONG T, LONG R, LONG B, int sx) {
  const LONG W = R - L - 60, H = B - T - 40;
  const LONG m = ((L - sx) + (R - sx)) / 2 + sx;
  switch (kind) {
    case 1:
      return {{{L"A", L + 30, T + 30, 3}, {L"B", R - 30, T + 30, 4}, {L"C", R - 30, B - 30, 1}, {L"D", L + 30, B - 30, 2}},
              {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 0, false}}};
    case 4:
      return {{{L"A", L + 10, B - 10, 4}, {L"B", R - 30, B - 10, 4}, {L"C", L + 10, T + 30, 4}},
              {{0, 1, false}, {1, 2, false}, {2, 0, false}}};
    case 5:
      return {{{L"A", L + 30, B - 10, 3}, {L"B", R - 30, B - 10, 4}, {L"C", m, T + 30, 3}},
              {{0, 1, false}, {1, 2, false}, {2, 0, false}}};
    case 6: {
      const LONG k = (R - L - 40) / 3;
      return {{{L"A", L + 30 + k, T + 30, 3}, {L"B", R - 10, T + 30, 3}, {L"C", R - 10 - k, B - 10, 3}, {L"D", L + 30, B - 10, 3}},
              {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 0, false}}};
    }
    case 8: {
      const LONG p = W / 5, q = H / 5;
      return {{{L"A", L + 30, T + 30 + q, 3}, {L"B", R - 30 - p, T + 30 + q, 3}, {L"C", R - 30 - p, B - 10, 3},
               {L"D", L + 30, B - 10, 3}, {L"A1", L + 30 + p, T + 30, 4}, {L"B1", R - 30, T + 30, 4},
               {L"C1", R - 30, B - 10 - q, 4}, {L"D1", L + 30 + p, B - 10 - q, 4}},
              {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 0, false}, {4, 5, false}, {5, 6, false}, {6, 7, true},
               {7, 4, true}, {0, 4, false}, {1, 5, false}, {2, 6, false}, {3, 7, true}}};
    }
    case 13: {
      const LONG s = W / 4, v = H / 6;
      return {{{L"A", L + 30, B - 10 - 2 * v, 3}, {L"B", R - 30, B - 10 - 2 * v, 4}, {L"C", L + 30 + 2 * s, B - 10, 4},
               {L"A1", L + 30 + s, T + 30, 3}, {L"B1", R - 30 - s, T + 30, 4}, {L"C1", L + 30 + 2 * s, T + 30 + v, 4}},
              {{3, 4, false}, {4, 5, false}, {5, 3, false}, {0, 3, false}, {1, 4, false}, {2, 5, false}, {0, 1, true},
               {1, 2, false}, {2, 0, false}}};
    }
    case 14: {
      const LONG u = H / 50, c = (44 * u) / 3, v = (4 * W) / 9, x0 = (3 * W - 36 * u - 3 * v) / 7;
      return {{{L"A", L + 30, B - 10, 3}, {L"B", R - 30 - c, B - 10, 4}, {L"C", R - 30, B - 10 - 11 * u, 4},
               {L"D", L + 30 + c, B - 10 - 11 * u, 4}, {L"A1", L + 30 + x0, T + 30 + 9 * u, 4},
               {L"B1", L + 30 + x0 + v, T + 30 + 9 * u, 4}, {L"C1", L + 30 + x0 + 12 * u + v, T + 30, 4},
               {L"D1", L + 30 + x0 + 12 * u, T + 30, 4}},
              {{4, 5, false}, {5, 6, false}, {6, 7, false}, {7, 4, false}, {0, 4, false}, {1, 5, false}, {2, 6, false},
               {3, 7, true}, {0, 1, false}, {1, 2, false}, {2, 3, true}, {3, 0, true}}};
    }
    case 15: {
      const LONG r = W / 4;
      return {{{L"A", L + 30, B - 10, 3}, {L"B", R - 30, B - 10, 4}, {L"C", m, T + 30, 4}, {L"D", m, B - 10 - r, 4}},
              {{0, 1, false}, {0, 2, false}, {1, 2, false}, {3, 0, true}, {3, 2, true}, {3, 1, true}}};
    }
    case 16: {
      const LONG p = (3 * W) / 11, q = H / 7;
      return {{{L"A", L + 30, B - 10, 3}, {L"B", R - 30 - p, B - 10, 4}, {L"C", R - 30, B - 10 - q, 4},
               {L"D", L + 30 + p, B - 10 - q, 3}, {L"E", m, T + 30, 4}},
              {{0, 1, false}, {1, 2, false}, {2, 3, true}, {3, 0, true}, {0, 4, false}, {1, 4, false}, {2, 4, false},
               {3, 4, true}}};
    }
    case 17: {
      const LONG q = H / 5;
      const LONG plus = ((L - sx) + (R - sx) + q) / 2 + sx, minus = ((L - sx) + (R - sx) - q) / 2 + sx;
      return {{{L"A", L + 30 + q, T + 30, 3}, {L"B", R - 30, T + 30, 3}, {L"C", plus, T + 30 + q, 3},
               {L"A1", L + 30, B - 10 - q, 3}, {L"B1", R - 30 - q, B - 10 - q, 3}, {L"C1", minus, B - 10, 3}},
              {{0, 1, false}, {1, 2, false}, {2, 0, false}, {0, 3, false}, {1, 4, false}, {2, 5, false}, {3, 4, true},
               {4, 5, false}, {5, 3, false}}};
    }
    case 18: {
      const LONG p = W / 5, q = H / 5;
      return {{{L"A", L + 30 + p, T + 30 + q, 4}, {L"B", R - 30 - p, T + 30 + q, 4}, {L"C", R - 30 - 2 * p, B - 10, 4},
               {L"D", L + 30, B - 10, 3}, {L"A1", L + 30 + 2 * p, T + 30, 4}, {L"B1", R - 30, T + 30, 4},
               {L"C1", R - 30 - p, B - 10 - q, 4}, {L"D1", L + 30 + p, B - 10 - q, 4}},
              {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 0, false}, {0, 4, false}, {1, 5, false}, {2, 6, false},
               {3, 7, true}, {4, 5, false}, {5, 6, false}, {6, 7, true}, {7, 4, true}}};
    }
    default: return {};
  }
}

int CurveKindOf(int kind) {
  if (kind == 7) return 32;
  if (kind >= 31 && kind <= 38) return kind - 30;
  switch (kind) {
    case 50: return 16;
    case 51: return 18;
    case 52: return 17;
    case 53: return 19;
    default: return 0;
  }
}

bool IsOutlineKind(int kind) { return kind == 2 || kind == 3 || (kind >= 9 && kind <= 12); }

}  // namespace

CMathShape::CMathShape(HWND page_window, IInfoDelegate* info, int kind)
    : CShapeBase(page_window, info, kind), kind_(kind) {}

bool CMathShape::is_vertex_figure() const {
  static const int kinds[] = {1, 4, 5, 6, 8, 13, 14, 15, 16, 17, 18};
  return std::find(std::begin(kinds), std::end(kinds), kind_) != std::end(kinds);
}

void CMathShape::build_parts(int sx, int sy) {
  if (is_vertex_figure()) {
    build_vertex_figure(sx, sy);
  } else if (IsOutlineKind(kind_)) {
    build_outline_figure(sx, sy);
  } else if (CurveKindOf(kind_) != 0) {
    build_curve_figure(sx, sy);
  }
}

void CMathShape::build_vertex_figure(int sx, int sy) {
  if (!valid_) return;
  parts_.clear();
  links_.clear();
  vertices_.clear();
  const RECT r = box();
  const Figure figure = VertexFigure(kind_, r.left, r.top, r.right, r.bottom, sx);
  const size_t count = figure.vertices.size() * 2 + figure.edges.size();
  ULONG next = reserve_shape_ids(static_cast<ULONG>(count));
  std::vector<ULONG> points, lines;
  for (const Vertex& v : figure.vertices) {
    points.push_back(++next);
    add_point_part(POINT{v.x - sx, v.y - sy}, sx, sy, points.back());
    vertices_[points.back()] = POINT{v.x, v.y};
  }
  for (const Edge& e : figure.edges) {
    const Vertex& a = figure.vertices[e.from];
    const Vertex& b = figure.vertices[e.to];
    lines.push_back(++next);
    add_line_part(POINT{a.x - sx, a.y - sy}, POINT{b.x - sx, b.y - sy}, sx, sy, lines.back(), e.dashed);
  }
  for (size_t i = 0; i < figure.vertices.size(); ++i) {
    const Vertex& v = figure.vertices[i];
    const ULONG label = ++next;
    add_label_part(v.corner, v.name, sx, sy, label, POINT{v.x, v.y});
    for (size_t k = 0; k < figure.edges.size(); ++k) {
      if (figure.edges[k].from == static_cast<int>(i) || figure.edges[k].to == static_cast<int>(i)) link(points[i], lines[k]);
    }
    link(points[i], label);
  }
}

void CMathShape::build_outline_figure(int sx, int sy) {
  if (!valid_) return;
  parts_.clear();
  const RECT r = box();
  const LONG l = r.left + 10 - sx, t = r.top + 10 - sy, rr = r.right - 10 - sx, b = r.bottom - 10 - sy;
  const LONG w = rr - l, h = b - t, m = ((r.left - sx) + (r.right - sx)) / 2;
  const LONG d = std::min(w, h), dx = (w - d) / 2, dy = (h - d) / 2;
  const LONG yb = ((t + (3 * h) / 4) + b) / 2;
  static const ULONG kCounts[] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 3, 5, 4, 5};
  ULONG next = reserve_shape_ids(kCounts[kind_]);
  auto arcs = [&] {
    add_arc_part(POINT{l, t + (3 * h) / 4}, POINT{rr, b}, 0, 180, sx, sy, ++next, false);
    add_arc_part(POINT{l, t + (3 * h) / 4}, POINT{rr, b}, 180, 360, sx, sy, ++next, true);
  };
  switch (kind_) {
    case 2:
      if (w != 0 && h != 0) add_ellipse_part(POINT{l, t}, POINT{rr, b}, sx, sy, ++next);
      break;
    case 3:
    case 9:
      if (w == 0 || h == 0) break;
      add_ellipse_part(POINT{l + dx, t + dy}, POINT{rr - dx, b - dy}, sx, sy, ++next);
      if (kind_ == 3) break;
      add_arc_part(POINT{l + dx, t + dy + d / 4}, POINT{rr - dx, b - dy - d / 4}, 0, 180, sx, sy, ++next, false);
      add_arc_part(POINT{l + dx, t + dy + d / 4}, POINT{rr - dx, b - dy - d / 4}, 180, 360, sx, sy, ++next, true);
      break;
    case 10: {
      const LONG yt = (t + (t + h / 8)) / 2;
      add_ellipse_part(POINT{l + w / 4, t}, POINT{rr - w / 4, t + h / 8}, sx, sy, ++next);
      arcs();
      add_line_part(POINT{l + w / 4, yt}, POINT{l, yb}, sx, sy, ++next, false);
      add_line_part(POINT{rr - w / 4, yt}, POINT{rr, yb}, sx, sy, ++next, false);
      break;
    }
    case 11:
      arcs();
      add_line_part(POINT{m, t}, POINT{l, yb}, sx, sy, ++next, false);
      add_line_part(POINT{m, t}, POINT{rr, yb}, sx, sy, ++next, false);
      break;
    case 12: {
      const LONG yt = (t + (t + h / 4)) / 2;
      add_ellipse_part(POINT{l, t}, POINT{rr, t + h / 4}, sx, sy, ++next);
      arcs();
      add_line_part(POINT{l, yt}, POINT{l, yb}, sx, sy, ++next, false);
      add_line_part(POINT{rr, yt}, POINT{rr, yb}, sx, sy, ++next, false);
      break;
    }
    default: break;
  }
}

void CMathShape::build_curve_figure(int sx, int sy) {
  if (!valid_) return;
  parts_.clear();
  const RECT r = box();
  const ULONG base = reserve_shape_ids(1);
  add_curve_part(CurveKindOf(kind_), POINT{r.left + 10 - sx, r.top + 10 - sy}, POINT{r.right - 10 - sx, r.bottom - 10 - sy},
                 sx, sy, base + 1);
}

CMathShape::Part CMathShape::new_part(int tool, int param, ULONG id) {
  Part part(create_shape(page_window_, info_, param, tool - 1));
  if (!part) return part;
  if (id != 0) part->set_id(id);
  part->set_creator(creator_);
  return part;
}

void CMathShape::drag(CShapeBase& part, POINT from, POINT to, int sx, int sy) {
  part.mouse_down(from, sx, sy);
  part.mouse_move(to, sx, sy);
  part.mouse_up(to, sx, sy);
}

// A part that cannot be made is left out; the others still make the picture.
void CMathShape::add_point_part(POINT point, int sx, int sy, ULONG id) {
  Part part = new_part(35, 0, id);
  if (!part) return;
  drag(*part, point, point, sx, sy);
  parts_.push_back(part);
}

void CMathShape::add_line_part(POINT from, POINT to, int sx, int sy, ULONG id, bool dashed) {
  Part part = new_part(16, 0, id);
  if (!part) return;
  part->set_border(dashed ? 1 : 0);
  part->set_color(color_);
  part->set_pen_size(pen_size_);
  drag(*part, from, to, sx, sy);
  parts_.push_back(part);
}

void CMathShape::add_label_part(int corner, const std::wstring& text, int sx, int sy, ULONG id, POINT vertex) {
  Part part = new_part(23, 0, id);
  auto* label = dynamic_cast<CTextShape*>(part.get());
  if (!label) return;
  label->set_border(0);
  label->set_color(color_);
  label->set_pen_size(pen_size_);
  const POINT at{vertex.x - sx, vertex.y - sy};
  drag(*label, at, at, sx, sy);
  label->set_font_name(L"Times New Roman");
  label->set_font_size(10);
  label->set_font_color(0xFF000000u | (GetRValue(color_) << 16) | (GetGValue(color_) << 8) | GetBValue(color_));
  label->set_font_style(1);
  label->set_text(text);
  label->set_align(1, 1);
  if (corner != 0) {
    label->set_anchor(corner, 20, 20);
    label->place_at(vertex.x, vertex.y);
  }
  parts_.push_back(part);
}

void CMathShape::add_ellipse_part(POINT from, POINT to, int sx, int sy, ULONG id) {
  Part part = new_part(20, 0, id);
  if (!part) return;
  part->set_border(0);
  part->set_color(color_);
  part->set_pen_size(pen_size_);
  drag(*part, from, to, sx, sy);
  parts_.push_back(part);
}

void CMathShape::add_arc_part(POINT from, POINT to, float start, float sweep, int sx, int sy, ULONG id, bool dashed) {
  Part part = new_part(22, 0, id);
  auto* arc = dynamic_cast<CArcShape*>(part.get());
  if (!arc) return;
  arc->set_border(dashed ? 1 : 0);
  arc->set_color(color_);
  arc->set_pen_size(pen_size_);
  drag(*arc, from, to, sx, sy);
  arc->set_angles(start, sweep);
  parts_.push_back(part);
}

void CMathShape::add_curve_part(int curve_kind, POINT from, POINT to, int sx, int sy, ULONG id) {
  Part part = new_part(21, curve_kind, id);
  auto* curve = dynamic_cast<CCurveShape*>(part.get());
  if (!curve) return;
  curve->set_border(0);
  curve->set_color(color_);
  curve->set_pen_size(pen_size_);
  drag(*curve, from, to, sx, sy);
  curve->set_by_default(true);
  parts_.push_back(part);
}

void CMathShape::layout_parts() {
  if (!is_vertex_figure() || vertices_.empty()) return;
  for (const Part& part : parts_) {
    POINT at{};
    if (part->get_type() == 35 && vertex_position(part->id(), &at)) {
      part->set_start(at.x, at.y);
      part->set_end(at.x, at.y);
      part->set_prev_end(at.x, at.y);
      continue;
    }
    std::vector<POINT> ends;
    for (ULONG v : vertices_of_part(part->id())) {
      if (vertex_position(v, &at)) ends.push_back(at);
    }
    if (ends.empty()) continue;
    if (part->get_type() == 23) {
      part->place_at(ends[0].x, ends[0].y);
    } else if (part->get_type() == 16 || part->get_type() == 17) {
      part->set_start(ends[0].x, ends[0].y);
      for (size_t i = 1; i < ends.size(); ++i) {
        part->set_end(ends[i].x, ends[i].y);
        part->set_prev_end(ends[i].x, ends[i].y);
      }
    }
  }
}

void CMathShape::fit_to_parts() {
  if (parts_.empty()) return;
  RECT all{};
  parts_[0]->get_rect(&all);
  for (const Part& part : parts_) {
    RECT r{};
    part->get_rect(&r);
    all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
  }
  set_start(all.left - 10, all.top - 10);
  set_end(all.right + 10, all.bottom + 10);
  set_prev_end(all.right + 10, all.bottom + 10);
}

bool CMathShape::vertex_position(ULONG id, POINT* point) const {
  const auto found = vertices_.find(id);
  if (found == vertices_.end()) return false;
  if (point) *point = found->second;
  return true;
}

bool CMathShape::vertex_near(int x, int y, ULONG* id) const {
  for (const auto& v : vertices_) {
    if (std::abs(v.second.x - x) <= 5 && std::abs(v.second.y - y) <= 5) {
      if (id) *id = v.first;
      return true;
    }
  }
  return false;
}

void CMathShape::set_vertex_position(ULONG id, int x, int y) {
  if (vertices_.count(id)) vertices_[id] = POINT{x, y};
}

void CMathShape::remove_vertices_near(int x, int y) {
  for (auto it = vertices_.begin(); it != vertices_.end();) {
    const bool near = std::abs(it->second.x - x) <= 5 && std::abs(it->second.y - y) <= 5;
    it = near ? vertices_.erase(it) : std::next(it);
  }
}

std::vector<ULONG> CMathShape::parts_of_vertex(ULONG vertex_id) const {
  std::vector<ULONG> ids;
  const auto range = links_.equal_range(vertex_id);
  for (auto it = range.first; it != range.second; ++it) ids.push_back(it->second);
  return ids;
}

std::vector<ULONG> CMathShape::vertices_of_part(ULONG part_id) const {
  std::vector<ULONG> ids;
  for (const auto& entry : links_) {
    if (entry.second == part_id && (ids.empty() || ids.back() != entry.first)) ids.push_back(entry.first);
  }
  return ids;
}

void CMathShape::unlink_part(ULONG part_id) {
  for (auto it = links_.begin(); it != links_.end();) it = it->second == part_id ? links_.erase(it) : std::next(it);
}

void CMathShape::unlink_vertex(ULONG vertex_id) { links_.erase(vertex_id); }

POINT CMathShape::centre() {
  RECT r{};
  get_rect(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void CMathShape::mouse_down(POINT point, int dx, int dy) {
  if (valid_) return;
  CShapeBase::mouse_down(point, dx, dy);
  selected_ = true;
}

void CMathShape::mouse_move(POINT point, int dx, int dy) {
  CShapeBase::mouse_move(point, dx, dy);
  build_parts(dx, dy);
  RECT r{};
  get_rect(&r);
  DebugPrintf(L"CMathShape::mouse_move: client_area(%d,%d)(%d,%d)\n", static_cast<int>(r.left), static_cast<int>(r.top),
              static_cast<int>(r.right), static_cast<int>(r.bottom));
}

void CMathShape::mouse_up(POINT point, int dx, int dy) {
  if (finished_) return;
  CShapeBase::mouse_up(point, dx, dy);
  fit_to_parts();
  selected_ = false;
}

TiXmlElement* CMathShape::to_xml() {
  TiXmlElement* element = new_element();
  write_type(element);
  element->SetAttribute("mathtp", kind_);
  element->SetAttribute("rotate", rotation_);
  for (const Part& part : parts_) {
    if (TiXmlElement* child = part->to_xml()) element->LinkEndChild(child);
  }
  return element;
}

void CMathShape::from_xml(const TiXmlElement* element) {
  CShapeBase::from_xml(element);
  read_int(element, "mathtp", &kind_);
  read_int(element, "rotate", &rotation_);
  parts_.clear();
  if (!element->FirstChildElement("object")) {
    build_parts(0, 0);
    return;
  }
  for (const TiXmlElement* child = element->FirstChildElement("object"); child; child = child->NextSiblingElement("object")) {
    int type = 0;
    if (!read_int(child, "type", &type) || !child->Attribute("id")) continue;
    if (type != 16 && type != 17 && (type < 20 || type > 23)) continue;
    Part part(create_shape(page_window_, info_, 0, type - 1));
    if (!part) continue;
    part->from_xml(child);
    parts_.push_back(part);
  }
}

}  // namespace DRAW_SHAPE
