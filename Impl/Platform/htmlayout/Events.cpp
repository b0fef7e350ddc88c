// Event delivery: every event goes from the window's handlers down the target's ancestors to the
// target (SINKING), then back up to the window's handlers (BUBBLING). Nobody stops it; once a
// handler returned TRUE the rest see HANDLED in cmd, and the built-in default action is skipped.
#include <algorithm>

#include "Platform/htmlayout/CaretBlink.h"
#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Edit.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/Layout.h"
#include "Platform/htmlayout/PopupWindow.h"
#include "Platform/htmlayout/WindowLink.h"

namespace Platform {
namespace Html {
namespace {

bool StillAttached(const std::vector<HandlerEntry>& list, const HandlerEntry& h) {
  return std::any_of(list.begin(), list.end(),
                     [&](const HandlerEntry& e) { return e.proc == h.proc && e.tag == h.tag; });
}

bool Subscribed(const HandlerEntry& h, UINT group) {
  if (group == HANDLE_INITIALIZATION) return !(h.subscription & DISABLE_INITIALIZATION);
  return (h.subscription & group) != 0;
}

}  // namespace

void Engine::AttachWindowHandler(ElementEventProc* proc, LPVOID tag, UINT subscription) {
  DetachWindowHandler(proc, tag);
  windowHandlers_.push_back({reinterpret_cast<ElementProc>(proc), tag, subscription});
}

void Engine::DetachWindowHandler(ElementEventProc* proc, LPVOID tag) {
  ElementProc p = reinterpret_cast<ElementProc>(proc);
  windowHandlers_.erase(std::remove_if(windowHandlers_.begin(), windowHandlers_.end(),
                                       [&](const HandlerEntry& h) { return h.proc == p && h.tag == tag; }),
                        windowHandlers_.end());
}

BOOL Engine::Dispatch(Engine* engine, UINT group, Node* target, void* params, UINT& cmd) {
  if (!target || target->dead()) return FALSE;
  std::vector<NodeRef> path;
  for (Node* n = target; n; n = n->parent()) path.emplace_back(n);
  Node* root = path.back().get();
  const UINT base = cmd & ~(SINKING | HANDLED);
  // An event raised as handled (an edit's commit) reaches every handler so.
  BOOL handled = (cmd & HANDLED) ? TRUE : FALSE;
  auto call = [&](const std::vector<HandlerEntry>& live, Node* he, UINT phase) {
    const std::vector<HandlerEntry> handlers = live;
    for (const HandlerEntry& h : handlers) {
      if (he->dead() || !Subscribed(h, group) || !StillAttached(live, h)) continue;
      cmd = base | phase | (handled ? static_cast<UINT>(HANDLED) : 0u);
      if (h.proc(h.tag, he, group, params)) handled = TRUE;
    }
  };
  if (engine) call(engine->windowHandlers_, root, SINKING);
  for (size_t i = path.size(); i-- > 0;) call(path[i]->handlers, path[i].get(), SINKING);
  for (const NodeRef& n : path) call(n->handlers, n.get(), BUBBLING);
  if (engine) call(engine->windowHandlers_, root, BUBBLING);
  cmd = base | (handled ? static_cast<UINT>(HANDLED) : 0u);
  if (!handled && !target->dead()) RunDefaultAction(engine, group, target, params);
  return handled;
}

BOOL Engine::SendBehaviorEvent(Node* from, UINT code, Node* heTarget, Node* he, UINT_PTR reason) {
  if (!from || from->dead()) return FALSE;
  BEHAVIOR_EVENT_PARAMS params{code, heTarget, he, reason};
  return Dispatch(from->engine(), HANDLE_BEHAVIOR_EVENT, from, &params, params.cmd);
}

void Engine::PostBehaviorEvent(Node* from, UINT code, Node* heTarget, Node* he, UINT_PTR reason) {
  posted_.push_back({NodeRef(from), NodeRef(heTarget), NodeRef(he), code, reason});
  if (posted_.size() == 1) WakeForPosted(window_);
}

void Engine::RunPosted() {
  while (!posted_.empty()) {
    Posted event = posted_.front();
    posted_.pop_front();
    if (event.from->engine() == this) {
      SendBehaviorEvent(event.from.get(), event.code, event.heTarget.get(), event.he.get(), event.reason);
    }
  }
}

void Engine::SetFocus(Node* node, bool byMouse) {
  if (node == focus_.get()) return;
  NodeRef old = focus_;
  focus_ = NodeRef(node);
  CaretActivity(this);
  if (old && !old->dead()) {
    old->state &= ~STATE_FOCUS;
    if (BuiltinKind(this, old.get()) == Builtin::kEdit) CommitEdit(old.get());
    FOCUS_PARAMS lost{FOCUS_LOST, old.get(), byMouse, FALSE};
    Dispatch(this, HANDLE_FOCUS, old.get(), &lost, lost.cmd);
  }
  if (!node || focus_.get() != node) return;
  node->state |= STATE_FOCUS;
  if (BuiltinKind(this, node) == Builtin::kEdit) BeginEdit(node);
  FOCUS_PARAMS got{FOCUS_GOT, node, byMouse, FALSE};
  Dispatch(this, HANDLE_FOCUS, node, &got, got.cmd);
}

void Engine::ShowPopup(Node* popup, Node* anchor) {
  if (IsPopupShown(popup) || popup->dead()) return;
  // A menu item's submenu goes beside the menu it is in; anything else under its anchor.
  const bool beside = anchor && PopupHolding(anchor);
  const RECT at = anchor ? ScreenBox(anchor) : RECT{0, 0, 0, 0};
  popup->state |= STATE_POPUP;
  if (anchor) anchor->state |= STATE_OWNS_POPUP;
  const RECT box = Location(popup, ROOT_RELATIVE | BORDER_BOX);
  const SIZE size{std::max<LONG>(1, box.right - box.left), std::max<LONG>(1, box.bottom - box.top)};
  const RECT place = PlacePopup(anchor ? at : RECT{box.left, box.top, box.left, box.top}, size, beside, PopupArea());
  popups_.push_back({NodeRef(popup), NodeRef(anchor), OpenPopupWindow(this, window_, place)});
  SendBehaviorEvent(popup, POPUP_READY, popup, anchor, 0);
}

void Engine::HidePopup(Node* popup) {
  auto it = std::find_if(popups_.begin(), popups_.end(), [&](const Popup& p) { return p.popup.get() == popup; });
  if (it == popups_.end()) return;
  Popup shown = *it;
  popups_.erase(it);
  ClosePopupWindow(shown.window, popups_.empty() ? nullptr : popups_.back().window);
  popup->state &= ~STATE_POPUP;
  if (shown.anchor) shown.anchor->state &= ~STATE_OWNS_POPUP;
  Repaint(window_);
  SendBehaviorEvent(popup, POPUP_DISMISSED, popup, shown.anchor.get(), 0);
}

void Engine::HidePopups() {
  while (!popups_.empty()) HidePopup(popups_.back().popup.get());
}

bool Engine::IsPopupShown(const Node* popup) const {
  return std::any_of(popups_.begin(), popups_.end(), [&](const Popup& p) { return p.popup.get() == popup; });
}

Node* Engine::PopupAnchor(const Node* popup) const {
  for (const Popup& p : popups_) {
    if (p.popup.get() == popup) return p.anchor.get();
  }
  return nullptr;
}

HWND Engine::PopupWindowOf(const Node* popup) const {
  for (const Popup& p : popups_) {
    if (p.popup.get() == popup) return p.window;
  }
  return nullptr;
}

std::vector<HWND> Engine::PopupWindows() const {
  std::vector<HWND> windows;
  for (const Popup& p : popups_) {
    if (p.window) windows.push_back(p.window);
  }
  return windows;
}

// The innermost shown pop-up that holds the element.
const Engine::Popup* Engine::PopupHolding(const Node* node) const {
  const Popup* holding = nullptr;
  for (const Popup& p : popups_) {
    if (node->IsInside(p.popup.get()) && (!holding || p.popup->IsInside(holding->popup.get()))) holding = &p;
  }
  return holding;
}

RECT Engine::ScreenBox(const Node* node) const {
  RECT box = Location(node, ROOT_RELATIVE | BORDER_BOX);
  POINT origin{0, 0};
  const Popup* in = PopupHolding(node);
  if (in && in->window) {
    const RECT popup = Location(in->popup.get(), ROOT_RELATIVE | BORDER_BOX);
    origin = ClientToScreenPoint(in->window, POINT{-popup.left, -popup.top});
  } else {
    origin = ClientToScreenPoint(window_, origin);
  }
  return RECT{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y};
}

void Engine::RefreshPopups() {
  for (const Popup& p : popups_) {
    if (!p.window) continue;
    const RECT box = Location(p.popup.get(), ROOT_RELATIVE | BORDER_BOX);
    RECT place = ScreenRectOf(p.window);
    place.right = place.left + std::max<LONG>(1, box.right - box.left);
    place.bottom = place.top + std::max<LONG>(1, box.bottom - box.top);
    MovePopupWindow(p.window, place);
  }
}

void Engine::PaintPopup(HWND window, cairo_t* cr, int width, int height) {
  for (const Popup& p : popups_) {
    if (p.window != window) continue;
    if (Laid()) layout_->PaintPopup(p.popup.get(), cr, width, height);
    return;
  }
}

void Engine::PopupWindowGone(HWND window) {
  for (Popup& p : popups_) {
    if (p.window == window) p.window = nullptr;
  }
}

}  // namespace Html
}  // namespace Platform
