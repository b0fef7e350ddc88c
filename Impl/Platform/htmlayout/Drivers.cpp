#include "Platform/htmlayout/Drivers.h"

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Edit.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/WindowApi.h"

namespace Platform {
namespace HtmlDriver {
namespace {

using Html::Engine;
using Html::Node;
using Html::NodeRef;

Node* Usable(HELEMENT he) {
  Node* node = static_cast<Node*>(he);
  return node && !node->dead() && !Html::IsDisabled(node) ? node : nullptr;
}

void Mouse(Node* target, UINT cmd, UINT buttons, Node* dragging = nullptr) {
  if (target->dead()) return;
  Engine* engine = target->engine();
  RECT box = engine ? engine->Location(target, ROOT_RELATIVE | BORDER_BOX) : RECT{0, 0, 0, 0};
  Engine::SendMouse(target, cmd, buttons, POINT{box.left, box.top}, 0, dragging);
}

void Key(Node* target, UINT cmd, UINT code, UINT altState) {
  if (target->dead()) return;
  KEY_PARAMS params{cmd, target, code, altState};
  Engine::Dispatch(target->engine(), HANDLE_KEY, target, &params, params.cmd);
}

}  // namespace

bool Click(HELEMENT he) {
  Node* node = Usable(he);
  if (!node) return false;
  NodeRef keep(node);
  Mouse(node, MOUSE_DOWN, MAIN_MOUSE_BUTTON);
  Mouse(node, MOUSE_UP, MAIN_MOUSE_BUTTON);
  Mouse(node, MOUSE_CLICK, MAIN_MOUSE_BUTTON);
  return true;
}

bool Drag(HELEMENT dragged, HELEMENT target) {
  Node* from = Usable(dragged);
  Node* to = Usable(target);
  if (!from || !to) return false;
  NodeRef keepFrom(from), keepTo(to);
  Mouse(from, MOUSE_DOWN, MAIN_MOUSE_BUTTON);
  Mouse(to, MOUSE_UP, MAIN_MOUSE_BUTTON);
  if (!from->dead()) Mouse(to, MOUSE_UP | DRAGGING, MAIN_MOUSE_BUTTON, from);
  return true;
}

bool DoubleClick(HELEMENT he) {
  Node* node = Usable(he);
  if (!node) return false;
  NodeRef keep(node);
  Click(node);
  Mouse(node, MOUSE_DCLICK, MAIN_MOUSE_BUTTON);
  Mouse(node, MOUSE_UP, MAIN_MOUSE_BUTTON);
  return true;
}

bool RightClick(HELEMENT he) {
  Node* node = Usable(he);
  if (!node) return false;
  NodeRef keep(node);
  Mouse(node, MOUSE_DOWN, PROP_MOUSE_BUTTON);
  Mouse(node, MOUSE_UP, PROP_MOUSE_BUTTON);
  return true;
}

bool TypeText(HELEMENT edit, const std::wstring& text) {
  Node* node = Usable(edit);
  if (!node) return false;
  NodeRef keep(node);
  Click(node);
  if (node->dead()) return true;
  const size_t end = Html::EditText(node).size();
  Html::SetEditSelection(node, end, end);
  for (wchar_t c : text) Key(node, KEY_CHAR, static_cast<UINT>(c), 0);
  return true;
}

bool ChooseOption(HELEMENT option) {
  Node* node = Usable(option);
  if (!node) return false;
  NodeRef keep(node);
  Html::Builtin kind = Html::Builtin::kNone;
  Engine* engine = node->engine();
  Node* select = Html::BuiltinOwner(engine, node, &kind);
  if (kind != Html::Builtin::kSelect) return false;
  for (Node* child : select->nodes()) {
    if (child->IsElement() && child->tag() == "caption" && engine) {
      for (Node* popup : select->nodes()) {
        if (popup->IsElement() && popup->tag() == "popup" && !engine->IsPopupShown(popup)) Click(child);
      }
      break;
    }
  }
  return Click(node);
}

bool ChooseMenuItem(HELEMENT item) { return Click(item); }

bool PressKey(HELEMENT target, UINT virtualKey, UINT altState) {
  Node* node = Usable(target);
  if (!node) return false;
  NodeRef keep(node);
  Key(node, KEY_DOWN, virtualKey, altState);
  Key(node, KEY_UP, virtualKey, altState);
  return true;
}

bool PressKey(HWND window, UINT virtualKey, UINT altState) {
  Engine* engine = Html::EngineOf(window);
  if (!engine) return false;
  Node* target = engine->focus() ? engine->focus() : engine->root();
  return target && PressKey(static_cast<HELEMENT>(target), virtualKey, altState);
}

}  // namespace HtmlDriver
}  // namespace Platform
