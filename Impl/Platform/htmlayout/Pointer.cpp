// Mouse input of the engine's window: the element under the pointer (from the layout) gets the
// mouse events, through the same phases and built-in actions as the test drivers' clicks. A press
// and a release on the same element make a click; a press, a move off that element with the
// button held and a release on another one drop the pressed element there (MOUSE_UP | DRAGGING
// after the plain release); the element under the pointer and its ancestors are in the hover
// state. A shown pop-up's window gives its mouse input to the engine too, for the elements of the
// pop-up under the pointer; a press outside every shown pop-up closes them.
#include <algorithm>

#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/Layout.h"
#include "Platform/htmlayout/PopupWindow.h"
#include "Platform/htmlayout/ScrollBars.h"
#include "Platform/htmlayout/WindowLink.h"
#include "Platform/user/Messages.h"

namespace Platform {
namespace Html {
namespace {

void SetHover(Node* from, bool on) {
  for (Node* n = from; n; n = n->parent()) n->state = on ? (n->state | STATE_HOVER) : (n->state & ~STATE_HOVER);
}

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK;
}

}  // namespace

BOOL Engine::SendMouse(Node* target, UINT cmd, UINT buttons, POINT documentPoint, UINT altState, Node* dragging) {
  if (!target || target->dead()) return FALSE;
  Engine* engine = target->engine();
  const RECT box = engine ? engine->Location(target, ROOT_RELATIVE | BORDER_BOX) : RECT{0, 0, 0, 0};
  MOUSE_PARAMS params{};
  params.cmd = cmd;
  params.target = target;
  params.pos = POINT{documentPoint.x - box.left, documentPoint.y - box.top};
  params.pos_document = documentPoint;
  params.button_state = buttons;
  params.alt_state = altState;
  params.dragging = dragging;
  return Dispatch(engine, HANDLE_MOUSE, target, &params, params.cmd);
}

bool Engine::ClosedByPress(UINT message) {
  if (IsPress(message)) {
    pressClosedPopups_ = !popups_.empty();
    HidePopups();
    return pressClosedPopups_;
  }
  const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
  if (!release || !pressClosedPopups_) return false;
  pressClosedPopups_ = false;
  return true;
}

bool Engine::OnMouse(UINT message, POINT point) {
  if (ClosedByPress(message)) return true;
  if (ScrollBarMouse(this, message, point)) return true;
  return MouseAt(message, point, NodeRef(capture_ ? capture_.get() : NodeAt(point)));
}

bool Engine::OnPopupMouse(HWND window, UINT message, POINT point) {
  const POINT screen = ClientToScreenPoint(window, point);
  for (size_t i = popups_.size(); i-- > 0;) {
    const RECT shown = ScreenRectOf(popups_[i].window);
    if (!popups_[i].window || screen.x < shown.left || screen.x >= shown.right || screen.y < shown.top ||
        screen.y >= shown.bottom) {
      continue;
    }
    const NodeRef popup = popups_[i].popup;
    const RECT box = Location(popup.get(), ROOT_RELATIVE | BORDER_BOX);
    const POINT at{screen.x - shown.left + box.left, screen.y - shown.top + box.top};
    Layout* layout = Laid();
    return MouseAt(message, at, NodeRef(capture_ ? capture_.get() : layout ? layout->NodeInPopup(popup.get(), at.x, at.y) : nullptr));
  }
  if (ClosedByPress(message)) return true;
  return MouseAt(message, point, NodeRef());
}

bool Engine::MouseAt(UINT message, POINT point, NodeRef target) {
  if (message == WM_MOUSEMOVE) {
    if (clickTarget_ && !selecting && target.get() != clickTarget_.get()) dragMoved_ = true;
    if (target.get() != hover_.get()) {
      NodeRef left = hover_;
      if (left && !left->dead()) {
        SetHover(left.get(), false);
        SendMouse(left.get(), MOUSE_LEAVE, 0, point, keyboardState);
      }
      hover_ = target;
      if (target) {
        SetHover(target.get(), true);
        SendMouse(target.get(), MOUSE_ENTER, 0, point, keyboardState);
      }
      Repaint(window_);
      RefreshPopups();
    }
    if (target) SendMouse(target.get(), MOUSE_MOVE, 0, point, keyboardState);
    return target.get() != nullptr;
  }
  if (!target) return false;
  switch (message) {
    case WM_LBUTTONDOWN:
      clickTarget_ = target;
      dragMoved_ = false;
      SendMouse(target.get(), MOUSE_DOWN, MAIN_MOUSE_BUTTON, point, keyboardState);
      break;
    case WM_LBUTTONUP: {
      NodeRef pressedOn = clickTarget_;
      clickTarget_ = NodeRef();
      SendMouse(target.get(), MOUSE_UP, MAIN_MOUSE_BUTTON, point, keyboardState);
      if (pressedOn.get() == target.get()) SendMouse(target.get(), MOUSE_CLICK, MAIN_MOUSE_BUTTON, point, keyboardState);
      const bool dropped = dragMoved_ && pressedOn && !pressedOn->dead() && pressedOn.get() != target.get();
      dragMoved_ = false;
      if (dropped && !target->dead()) {
        SendMouse(target.get(), MOUSE_UP | DRAGGING, MAIN_MOUSE_BUTTON, point, keyboardState, pressedOn.get());
      }
      // The release ends a selection in an edit even when a handler took the release.
      if (selecting) {
        if (capture_.get() == selecting.get()) capture_ = NodeRef();
        selecting = NodeRef();
      }
      break;
    }
    case WM_LBUTTONDBLCLK:
      SendMouse(target.get(), MOUSE_DCLICK, MAIN_MOUSE_BUTTON, point, keyboardState);
      break;
    case WM_RBUTTONDOWN:
      SendMouse(target.get(), MOUSE_DOWN, PROP_MOUSE_BUTTON, point, keyboardState);
      break;
    case WM_RBUTTONUP:
      SendMouse(target.get(), MOUSE_UP, PROP_MOUSE_BUTTON, point, keyboardState);
      break;
    default:
      return false;
  }
  // Presses and clicks change states (pressed, checked, focus) and often the page.
  Update();
  return true;
}

}  // namespace Html
}  // namespace Platform
