// Scrolling of elements that clip their overflow: the position lives on the node (so it
// survives every rebuild of the layout) and the layout moves the content by it. The wheel
// scrolls only overflow auto and scroll; code may scroll any clipping element, as edits do to
// keep their caret in sight.
#include <algorithm>

#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Layout.h"

namespace Platform {
namespace Html {
namespace {

const int kLinesPerNotch = 3;

LONG Clamp(LONG value, LONG most) { return std::max<LONG>(0, std::min(value, most)); }

// How far a view may move along one axis to show [from, to) of the content, given where it is.
LONG Reveal(LONG viewFrom, LONG viewTo, LONG from, LONG to, bool atStart) {
  if (atStart || from < viewFrom) return from - viewFrom;
  if (to > viewTo) return std::min(to - viewTo, from - viewFrom);
  return 0;
}

}  // namespace

bool Engine::ScrollInfo(const Node* node, POINT* pos, RECT* view, SIZE* content) const {
  Layout* layout = Laid();
  ScrollMetrics metrics{};
  if (!layout || !layout->Scrolling(node, &metrics)) return false;
  const LONG maxX = metrics.content.cx - (metrics.view.right - metrics.view.left);
  const LONG maxY = metrics.content.cy - (metrics.view.bottom - metrics.view.top);
  if (pos) *pos = POINT{Clamp(node->scroll().x, maxX), Clamp(node->scroll().y, maxY)};
  if (view) *view = metrics.view;
  if (content) *content = metrics.content;
  return true;
}

bool Engine::ScrollTo(Node* node, POINT pos) {
  POINT now{};
  RECT view{};
  SIZE content{};
  if (!ScrollInfo(node, &now, &view, &content)) return false;
  const POINT to{Clamp(pos.x, content.cx - (view.right - view.left)), Clamp(pos.y, content.cy - (view.bottom - view.top))};
  node->SetScroll(to);
  if (to.x != now.x || to.y != now.y) Update();
  return true;
}

void Engine::ScrollToView(Node* node, bool toTop) {
  for (Node* up = node->parent(); up && !node->dead(); up = up->parent()) {
    POINT pos{};
    RECT view{};
    Layout* layout = Laid();
    RECT box{};
    if (!ScrollInfo(up, &pos, &view, nullptr) || !layout->Box(node, ROOT_RELATIVE | BORDER_BOX, &box)) continue;
    pos.x += Reveal(view.left, view.right, box.left, box.right, false);
    pos.y += Reveal(view.top, view.bottom, box.top, box.bottom, toTop);
    ScrollTo(up, pos);
  }
}

bool Engine::OnWheel(POINT point, int delta) {
  Layout* layout = Laid();
  if (!layout || !delta) return false;
  const int notches = delta / 120 ? delta / 120 : (delta > 0 ? 1 : -1);
  for (NodeRef n(NodeAt(point)); n; n = NodeRef(n->parent())) {
    ScrollMetrics metrics{};
    POINT pos{};
    if (!layout->Scrolling(n.get(), &metrics) || !metrics.byUser || !ScrollInfo(n.get(), &pos, nullptr, nullptr)) continue;
    const LONG maxY = metrics.content.cy - (metrics.view.bottom - metrics.view.top);
    // An element already at its end lets the turn go on to the one around it.
    if (notches < 0 ? pos.y >= maxY : pos.y <= 0) continue;
    SCROLL_PARAMS params{notches < 0 ? SCROLL_STEP_PLUS : SCROLL_STEP_MINUS, n.get(), pos.y, TRUE};
    if (Dispatch(this, HANDLE_SCROLL, n.get(), &params, params.cmd) || n->dead()) return true;
    ScrollTo(n.get(), POINT{pos.x, pos.y - notches * kLinesPerNotch * metrics.line});
    return true;
  }
  return false;
}

void Engine::KeepCaretInView(Node* edit) {
  POINT pos{};
  if (!ScrollInfo(edit, &pos, nullptr, nullptr)) return;
  const std::vector<CaretStop> stops = CaretStops(edit);
  if (stops.empty()) return;
  const CaretStop& at = stops[std::min(edit->caret, stops.size() - 1)];
  // Within the content box, so that the text's start shows with the padding before it.
  const RECT text = Location(edit, ROOT_RELATIVE | CONTENT_BOX);
  pos.x += Reveal(text.left, text.right, at.x, at.x + 1, false);
  pos.y += Reveal(text.top, text.bottom, at.top, at.bottom, false);
  ScrollTo(edit, pos);
}

}  // namespace Html
}  // namespace Platform

namespace {

Platform::Html::Node* LiveInDocument(HELEMENT he, HLDOM_RESULT* error) {
  auto* node = static_cast<Platform::Html::Node*>(he);
  *error = !node || node->dead() ? HLDOM_INVALID_HANDLE : !node->engine() ? HLDOM_PASSIVE_HANDLE : HLDOM_OK;
  return *error == HLDOM_OK ? node : nullptr;
}

}  // namespace

HLDOM_RESULT HTMLayoutScrollToView(HELEMENT he, UINT flags) {
  HLDOM_RESULT result = HLDOM_OK;
  Platform::Html::Node* node = LiveInDocument(he, &result);
  if (node) node->engine()->ScrollToView(node, (flags & SCROLL_TO_TOP) != 0);
  return result;
}

HLDOM_RESULT HTMLayoutGetScrollInfo(HELEMENT he, LPPOINT scrollPos, LPRECT viewRect, SIZE* contentSize) {
  HLDOM_RESULT result = HLDOM_OK;
  Platform::Html::Node* node = LiveInDocument(he, &result);
  if (!node) return result;
  return node->engine()->ScrollInfo(node, scrollPos, viewRect, contentSize) ? HLDOM_OK : HLDOM_OPERATION_FAILED;
}

HLDOM_RESULT HTMLayoutSetScrollPos(HELEMENT he, POINT scrollPos, BOOL) {
  HLDOM_RESULT result = HLDOM_OK;
  Platform::Html::Node* node = LiveInDocument(he, &result);
  if (!node) return result;
  return node->engine()->ScrollTo(node, scrollPos) ? HLDOM_OK : HLDOM_OPERATION_FAILED;
}
