#include "Platform/htmlayout/ScrollBars.h"

#include <cairo.h>

#include <algorithm>

#include "Platform/htmlayout/Layout.h"
#include "Platform/htmlayout/WindowLink.h"

namespace Platform {
namespace Html {

bool BarOf(const ScrollMetrics& m, LONG scrollY, ScrollBar* out);

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void Fill(cairo_t* cr, const RECT& r, double red, double green, double blue) {
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

// The innermost element at the point (or above it) whose bar's track holds the point.
Node* BarAt(const Engine* engine, POINT point, ScrollBar* bar) {
  for (Node* node = engine->NodeAt(point); node; node = node->parent()) {
    if (VerticalScrollBar(engine, node, bar) && Inside(bar->track, point)) return node;
  }
  return nullptr;
}

void PaintBar(const Layout& layout, const Engine* engine, cairo_t* cr, const Node* node) {
  ScrollBar bar{};
  ScrollMetrics metrics{};
  if (layout.Scrolling(node, &metrics) && BarOf(metrics, node->scroll().y, &bar)) {
    Fill(cr, bar.track, 0xee / 255.0, 0xf1 / 255.0, 0xf5 / 255.0);
    const bool dragged = engine->scrollDrag.get() == node;
    const double grey = dragged ? 0x8a / 255.0 : 0xb4 / 255.0;
    RECT thumb = bar.thumb;
    thumb.left += 2;
    thumb.right -= 2;
    Fill(cr, thumb, grey, grey + 0.03, grey + 0.07);
  }
}

}  // namespace

bool Engine::ScrollMetricsOf(const Node* node, ScrollMetrics* out) const {
  Layout* layout = Laid();
  return layout && layout->Scrolling(node, out);
}

// The bar of an element showing `m` of its content scrolled down by `scrollY`.
bool BarOf(const ScrollMetrics& m, LONG scrollY, ScrollBar* out) {
  const RECT& view = m.view;
  const LONG viewHeight = view.bottom - view.top;
  if (!m.byUser || m.content.cy <= viewHeight || viewHeight < kScrollThumbMin ||
      view.right - view.left < 2 * kScrollBarWidth)
    return false;
  out->track = RECT{view.right - kScrollBarWidth, view.top, view.right, view.bottom};
  const LONG thumbHeight = std::max<LONG>(kScrollThumbMin, viewHeight * viewHeight / m.content.cy);
  const LONG most = m.content.cy - viewHeight;
  const LONG top = view.top + (viewHeight - thumbHeight) * std::max<LONG>(0, std::min(scrollY, most)) / most;
  out->thumb = RECT{out->track.left, top, out->track.right, top + thumbHeight};
  return true;
}

bool VerticalScrollBar(const Engine* engine, const Node* node, ScrollBar* out) {
  ScrollMetrics metrics{};
  return engine && node && engine->ScrollMetricsOf(node, &metrics) && BarOf(metrics, node->scroll().y, out);
}

void PaintScrollBars(const Layout& layout, const Engine* engine, cairo_t* cr) {
  for (const Node* node : layout.ClippingNodes()) PaintBar(layout, engine, cr, node);
}

bool ScrollBarMouse(Engine* engine, UINT message, POINT point) {
  Node* dragged = engine->scrollDrag.get();
  if (dragged && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
    ScrollBar bar{};
    ScrollMetrics metrics{};
    if (!dragged->dead() && VerticalScrollBar(engine, dragged, &bar) && engine->ScrollMetricsOf(dragged, &metrics)) {
      const LONG travel = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
      const LONG most = metrics.content.cy - (metrics.view.bottom - metrics.view.top);
      const LONG top = point.y - engine->scrollDragOffset - bar.track.top;
      POINT pos{};
      engine->ScrollInfo(dragged, &pos, nullptr, nullptr);
      if (travel > 0) engine->ScrollTo(dragged, POINT{pos.x, top * most / travel});
    }
    if (message == WM_LBUTTONUP) {
      engine->scrollDrag = NodeRef();
      Repaint(engine->window());
    }
    return true;
  }
  if (message != WM_LBUTTONDOWN) return false;
  ScrollBar bar{};
  Node* node = BarAt(engine, point, &bar);
  if (!node) return false;
  if (Inside(bar.thumb, point)) {
    engine->scrollDrag = NodeRef(node);
    engine->scrollDragOffset = point.y - bar.thumb.top;
    Repaint(engine->window());
    return true;
  }
  POINT pos{};
  RECT view{};
  engine->ScrollInfo(node, &pos, &view, nullptr);
  const LONG page = view.bottom - view.top;
  engine->ScrollTo(node, POINT{pos.x, point.y < bar.thumb.top ? pos.y - page : pos.y + page});
  return true;
}

}  // namespace Html
}  // namespace Platform
