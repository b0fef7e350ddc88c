#include "Platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/gdi/GdiObject.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

// Rows of one span each, top to bottom, none empty; rows with the same span are one rectangle.
class Region : public GdiObject {
 public:
  std::vector<RECT> rects;

  void AddRow(LONG y, LONG left, LONG right) {
    if (left >= right) return;
    if (!rects.empty()) {
      RECT& last = rects.back();
      if (last.bottom == y && last.left == left && last.right == right) {
        ++last.bottom;
        return;
      }
    }
    rects.push_back(RECT{left, y, right, y + 1});
  }

  // A span of a row that may already hold spans (polygons): kept as its own one-row rectangle,
  // merged with the previous span of the row when they touch.
  void AddSpan(LONG y, LONG left, LONG right) {
    if (left >= right) return;
    if (!rects.empty()) {
      RECT& last = rects.back();
      if (last.top == y && last.bottom == y + 1 && last.right >= left) {
        last.right = std::max(last.right, right);
        return;
      }
    }
    rects.push_back(RECT{left, y, right, y + 1});
  }

  int Kind() const { return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }

  RECT Box() const {
    if (rects.empty()) return RECT{0, 0, 0, 0};
    RECT box{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
    for (const RECT& r : rects) {
      box.left = std::min(box.left, r.left);
      box.right = std::max(box.right, r.right);
    }
    return box;
  }
};

std::shared_ptr<Region> FindRegion(HRGN handle) { return LookupHandleAs<Region>(reinterpret_cast<HANDLE>(handle)); }

HRGN Register(std::shared_ptr<Region> region) { return reinterpret_cast<HRGN>(RegisterHandle(std::move(region))); }

// How far row `k` of a corner band (0 the outermost) lies inside the straight edge, for an
// ellipse whose outline passes through the pixel centres.
LONG CornerInset(int k, int ellipseWidth, int ellipseHeight) {
  const double a = (ellipseWidth - 1) / 2.0;
  const double b = (ellipseHeight - 1) / 2.0;
  const double dy = b - k;
  if (dy <= 0 || b <= 0) return 0;
  const double dx = a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b)));
  return static_cast<LONG>(std::ceil(a - dx - 1e-9));
}


// The spans of the rectangles that cover the whole band [top, bottom), left to right.
std::vector<std::pair<LONG, LONG>> BandSpans(const std::vector<RECT>& rects, LONG top, LONG bottom) {
  std::vector<std::pair<LONG, LONG>> spans;
  for (const RECT& r : rects) {
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  }
  std::sort(spans.begin(), spans.end());
  return spans;
}

// Calls band(top, bottom) for each band between one top or bottom edge of a or b and the next,
// top to bottom: inside a band no rectangle starts or ends.
template <class Band>
void ForEachBand(const std::vector<RECT>& a, const std::vector<RECT>& b, Band band) {
  std::vector<LONG> edges;
  for (const auto* list : {&a, &b}) {
    for (const RECT& r : *list) {
      edges.push_back(r.top);
      edges.push_back(r.bottom);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (size_t i = 0; i + 1 < edges.size(); ++i) band(edges[i], edges[i + 1]);
}

// a minus b, band by band.
std::vector<RECT> Difference(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> out;
  ForEachBand(a, b, [&](LONG top, LONG bottom) {
    const auto cut = BandSpans(b, top, bottom);
    for (auto span : BandSpans(a, top, bottom)) {
      LONG left = span.first;
      for (const auto& c : cut) {
        if (c.second <= left || c.first >= span.second) continue;
        if (c.first > left) out.push_back(RECT{left, top, c.first, bottom});
        left = std::max(left, c.second);
      }
      if (left < span.second) out.push_back(RECT{left, top, span.second, bottom});
    }
  });
  return out;
}

// a or b, band by band; spans that touch or overlap in a band become one.
std::vector<RECT> Union(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> both(a);
  both.insert(both.end(), b.begin(), b.end());
  std::vector<RECT> out;
  ForEachBand(a, b, [&](LONG top, LONG bottom) {
    const auto spans = BandSpans(both, top, bottom);
    for (size_t k = 0; k < spans.size();) {
      LONG left = spans[k].first, right = spans[k].second;
      for (++k; k < spans.size() && spans[k].first <= right; ++k) right = std::max(right, spans[k].second);
      out.push_back(RECT{left, top, right, bottom});
    }
  });
  return out;
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

HRGN MakeRoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  ellipseWidth = std::min(std::abs(ellipseWidth), right - left);
  ellipseHeight = std::min(std::abs(ellipseHeight), bottom - top);
  auto region = std::make_shared<Region>();
  for (int y = top; y < bottom; ++y) {
    const LONG inset = CornerInset(std::min(y - top, bottom - 1 - y), ellipseWidth, ellipseHeight);
    region->AddRow(y, left + inset, right - inset);
  }
  return Register(std::move(region));
}

}  // namespace
}  // namespace Platform

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return Platform::MakeRoundRect(left, top, right, bottom, 0, 0);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return Platform::MakeRoundRect(left, top, std::max(left, right - 1), std::max(top, bottom - 1), ellipseWidth,
                                 ellipseHeight);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto target = Platform::FindRegion(dest);
  auto source = Platform::FindRegion(src1);
  auto other = mode == RGN_COPY ? nullptr : Platform::FindRegion(src2);
  const bool known = mode == RGN_COPY || mode == RGN_DIFF || mode == RGN_OR;
  if (!target || !source || (mode != RGN_COPY && !other) || !known) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  if (mode == RGN_DIFF) {
    target->rects = Platform::Difference(source->rects, other->rects);
  } else if (mode == RGN_OR) {
    target->rects = Platform::Union(source->rects, other->rects);
  } else if (target != source) {
    target->rects = source->rects;
  }
  return target->Kind();
}

int GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = Platform::FindRegion(handle);
  if (!region || !rect) return RGN_ERROR;
  *rect = region->Box();
  return region->Kind();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = Platform::FindRegion(handle);
  if (!region) return FALSE;
  return std::any_of(region->rects.begin(), region->rects.end(),
                     [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

DWORD GetRegionData(HRGN handle, DWORD size, LPRGNDATA data) {
  auto region = Platform::FindRegion(handle);
  if (!region) return 0;
  const DWORD rectBytes = static_cast<DWORD>(region->rects.size() * sizeof(RECT));
  const DWORD needed = sizeof(RGNDATAHEADER) + rectBytes;
  if (!data) return needed;
  if (size < needed) return 0;
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(region->rects.size()), rectBytes,
                            region->Box()};
  if (rectBytes) memcpy(data->Buffer, region->rects.data(), rectBytes);
  return size;
}

namespace Platform {
namespace {

struct Crossing {
  double x;
  int direction;
};

// Where the edges cross the row's centre line, left to right, each with its direction.
std::vector<Crossing> RowCrossings(const POINT* points, int count, double y) {
  std::vector<Crossing> crossings;
  for (int i = 0; i < count; ++i) {
    const POINT& a = points[i];
    const POINT& b = points[(i + 1) % count];
    if (a.y == b.y) continue;
    const bool down = a.y < b.y;
    const double top = down ? a.y : b.y, bottom = down ? b.y : a.y;
    if (y < top || y >= bottom) continue;
    const double x = a.x + (y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
    crossings.push_back(Crossing{x, down ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
  return crossings;
}

}  // namespace
}  // namespace Platform

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  auto region = std::make_shared<Platform::Region>();
  for (LONG y = top; y < bottom; ++y) {
    const auto crossings = Platform::RowCrossings(points, count, y + 0.5);
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += fillMode == ALTERNATE ? 1 : crossings[i].direction;
      const bool inside = fillMode == ALTERNATE ? (winding % 2) != 0 : winding != 0;
      if (!inside) continue;
      const LONG from = static_cast<LONG>(std::ceil(crossings[i].x - 0.5));
      const LONG to = static_cast<LONG>(std::ceil(crossings[i + 1].x - 0.5));
      region->AddSpan(y, from, to);
    }
  }
  return Platform::Register(std::move(region));
}
