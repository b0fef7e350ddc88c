#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/WindowState.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"

namespace DRAW_SHAPE {
namespace {

std::vector<std::string> SplitCommas(const char* text) {
  std::vector<std::string> items;
  if (!text || !*text) return items;
  std::string all(text);
  size_t from = 0;
  for (;;) {
    const size_t comma = all.find(',', from);
    items.push_back(all.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return items;
    from = comma + 1;
  }
}

// A sign and digits from the start, reading up to the first other character. A tick count is
// written as the signed number it is kept as (negative past 2^31); a longer number wraps as the
// ticks do.
INT LeadingNumber(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  uint32_t value = 0;
  for (size_t at = negative ? 1 : 0; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<uint32_t>(text[at] - '0');
  }
  return static_cast<INT>(negative ? 0u - value : value);
}

template <class Item>
std::string Joined(const std::vector<Item>& items) {
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) joined += ',';
    joined += items[i];
  }
  return joined;
}

}  // namespace

CHandDraw::CHandDraw(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

void CHandDraw::mouse_down(POINT point, int dx, int dy) {
  points_.clear();
  points_.relayout(page_rect());
  finished_ = false;
  valid_ = true;
  mouse_move(point, dx, dy);
}

void CHandDraw::mouse_move(POINT point, int dx, int dy) {
  const RECT area = page_rect();
  if (point.x < area.left || point.x >= area.right || point.y < area.top || point.y >= area.bottom) return;
  const PERCENT_SCREEN::PixelPoint added{point.x + dx, point.y + dy, static_cast<INT>(GetTickCount())};
  const auto& pixels = points_.pixels();
  if (!pixels.empty() && pixels.back().x == added.x && pixels.back().y == added.y) return;
  points_.add_pixel(added);
  invalidate(dx, dy);
}

void CHandDraw::mouse_up(POINT point, int dx, int dy) {
  mouse_move(point, dx, dy);
  finished_ = true;
}

void CHandDraw::get_rect(RECT* rect) {
  if (!rect) return;
  points_.relayout(page_rect());
  const auto& pixels = points_.pixels();
  if (pixels.empty()) {
    *rect = RECT{-1, -1, -1, -1};
    return;
  }
  *rect = RECT{pixels[0].x, pixels[0].y, pixels[0].x, pixels[0].y};
  for (const auto& p : pixels) {
    rect->left = std::min<LONG>(rect->left, p.x);
    rect->top = std::min<LONG>(rect->top, p.y);
    rect->right = std::max<LONG>(rect->right, p.x);
    rect->bottom = std::max<LONG>(rect->bottom, p.y);
  }
}

bool CHandDraw::is_valid() { return valid_ && points_.size() > 1; }

void CHandDraw::update_layout() { points_.relayout(page_rect()); }

void CHandDraw::paint(Gdiplus::Graphics& graphics, int ox, int oy) {
  std::vector<Gdiplus::Point> points;
  for (const auto& p : points_.pixels()) points.emplace_back(p.x - ox, p.y - oy);
  if (points.size() < 2) return;
  Gdiplus::GraphicsPath path;
  path.AddCurve(points.data(), static_cast<INT>(points.size()));
  Gdiplus::Pen pen = stroke_pen();
  pen.SetStartCap(Gdiplus::LineCapRound);
  pen.SetEndCap(Gdiplus::LineCapRound);
  pen.SetDashCap(Gdiplus::DashCapRound);
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  graphics.DrawPath(&pen, &path);
}

void CHandDraw::draw(HDC dc, int dx, int dy) {
  if (!is_valid()) return;
  points_.relayout(page_rect());
  ShapeGraphics g(dc);
  paint(g.graphics, dx, dy);
}

void CHandDraw::draw_to(Gdiplus::Graphics& graphics, int left, int top, int, int) {
  if (!is_valid()) return;
  points_.relayout(page_rect());
  paint(graphics, left, top);
}

bool CHandDraw::hit_test(POINT point, int dx, int dy) {
  points_.relayout(page_rect());
  std::vector<Gdiplus::Point> points;
  for (const auto& p : points_.pixels()) points.emplace_back(p.x - dx, p.y - dy);
  if (points.size() < 2) return selected_ = false;
  Gdiplus::GraphicsPath path;
  path.AddLines(points.data(), static_cast<INT>(points.size()));
  selected_ = hits_outline(path, point);
  return selected_;
}

// The points read replace those the stroke held, so a stroke published again does not double.
// An item that is no number ends the points there; those before it stay.
void CHandDraw::from_xml(const TiXmlElement* element) {
  points_.clear();
  points_.relayout(page_rect());
  CShapeBase::from_xml(element);
  const auto xs = SplitCommas(element->Attribute("xs"));
  const auto ys = SplitCommas(element->Attribute("ys"));
  const auto ts = SplitCommas(element->Attribute("ts"));
  const size_t count = std::min({xs.size(), ys.size(), ts.size()});
  for (size_t k = 0; k < count; ++k) {
    float x = 0, y = 0;
    if (!read_float(xs[k], &x) || !read_float(ys[k], &y)) break;
    PERCENT_SCREEN::PerPoint point;
    point.x = x;
    point.y = y;
    point.t = LeadingNumber(ts[k]);
    points_.add_percent(point);
  }
  DebugPrintf(L"handraw from_xml: shape_id:%d point_count:%d\n", static_cast<int>(id_),
              static_cast<int>(points_.size()));
}

TiXmlElement* CHandDraw::to_xml() {
  TiXmlElement* element = CShapeBase::to_xml();
  std::vector<std::string> xs, ys, ts;
  for (const auto& p : points_.percents()) {
    xs.push_back(xml_real(p.x));
    ys.push_back(xml_real(p.y));
    ts.push_back(std::to_string(p.t));
  }
  element->SetAttribute("xs", Joined(xs).c_str());
  element->SetAttribute("ys", Joined(ys).c_str());
  element->SetAttribute("ts", Joined(ts).c_str());
  return element;
}

}  // namespace DRAW_SHAPE
