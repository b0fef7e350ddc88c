#include "Platform/htmlayout/Controls.h"

#include <cwctype>
#include <functional>
#include <sstream>

#include "Platform/htmlayout/Edit.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/Slider.h"
#include "Platform/htmlayout/Selector.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::wstring StyleOf(const Engine* engine, const Node* node, const char* property) {
  return engine ? engine->Style(node, property) : CascadedValue(node, property, {});
}

Builtin ByName(const std::wstring& name) {
  static const std::map<std::wstring, Builtin> names = {
      {L"button", Builtin::kButton},     {L"clickable", Builtin::kButton},   {L"checkbox", Builtin::kCheckbox},
      {L"radio", Builtin::kRadio},       {L"edit", Builtin::kEdit},          {L"password", Builtin::kEdit},
      {L"number", Builtin::kEdit},       {L"integer", Builtin::kEdit},       {L"decimal", Builtin::kEdit},
      {L"textarea", Builtin::kEdit},     {L"select", Builtin::kSelect},      {L"dropdown-select", Builtin::kSelect},
      {L"tree", Builtin::kSelect},       {L"popup-menu", Builtin::kMenu},    {L"menu", Builtin::kMenu},
      {L"menu-bar", Builtin::kMenu},     {L"hyperlink", Builtin::kHyperlink},
  };
  auto it = names.find(Lower(name));
  return it == names.end() ? Builtin::kNone : it->second;
}

Builtin ByMarkup(const Node* node) {
  const std::string& tag = node->tag();
  const std::wstring type = Lower(node->Attr("type"));
  if (tag == "button" || tag == "input") {
    if (type == L"checkbox") return Builtin::kCheckbox;
    if (type == L"radio") return Builtin::kRadio;
    if (tag == "button" || type == L"button" || type == L"submit" || type == L"reset" || type == L"image") {
      return Builtin::kButton;
    }
    return type == L"hidden" ? Builtin::kNone : Builtin::kEdit;
  }
  if (tag == "textarea") return Builtin::kEdit;
  if (tag == "select" || (tag == "widget" && type == L"select")) return Builtin::kSelect;
  if (tag == "a" && node->FindAttribute("href")) return Builtin::kHyperlink;
  if (tag == "menu" || (tag == "popup" && type != L"select")) return Builtin::kMenu;
  return Builtin::kNone;
}

bool IsNumberEdit(const Node* node) {
  const std::wstring type = Lower(node->Attr("type"));
  return type == L"number" || type == L"integer" || type == L"decimal" || type == L"numeric";
}

// The select an option belongs to: its nearest select ancestor.
Node* SelectOf(const Engine* engine, Node* node) {
  for (Node* n = node->parent(); n; n = n->parent()) {
    if (BuiltinKind(engine, n) == Builtin::kSelect) return n;
  }
  return nullptr;
}

bool IsOption(const Node* node) { return node->tag() == "option" || node->tag() == "options"; }

void ForEachOption(const Engine* engine, Node* select, const std::function<void(Node*)>& visit) {
  SelectorList options;
  SelectorList::Parse("option, options", options);
  SelectDescendants(select, options, [&](Node* option) {
    if (SelectOf(engine, option) == select) visit(option);
    return false;
  });
}

Node* ChildByTag(Node* node, const char* tag) {
  for (Node* child : node->nodes()) {
    if (child->IsElement() && child->tag() == tag) return child;
  }
  return nullptr;
}

Node* ChosenOption(const Engine* engine, Node* select) {
  Node* chosen = nullptr;
  ForEachOption(engine, select, [&](Node* option) {
    if (!chosen && (option->state & STATE_CHECKED)) chosen = option;
  });
  return chosen;
}

std::wstring OptionValueText(Node* option) {
  const std::wstring* value = option->FindAttribute("value");
  return value ? *value : option->Text();
}

// Radio buttons of one group: the same name within the nearest form, else the document.
void ForEachGroupMate(const Engine* engine, Node* radio, const std::function<void(Node*)>& visit) {
  Node* scope = radio->Top();
  for (Node* n = radio->parent(); n; n = n->parent()) {
    if (n->tag() == "form") {
      scope = n;
      break;
    }
  }
  const std::wstring name = radio->Attr("name");
  SelectorList all;
  SelectorList::Parse("*", all);
  SelectDescendants(scope, all, [&](Node* other) {
    if (other != radio && BuiltinKind(engine, other) == Builtin::kRadio && other->Attr("name") == name && !name.empty()) {
      visit(other);
    }
    return false;
  });
}

void SetChecked(const Engine* engine, Node* node, Builtin kind, bool checked) {
  if (checked) {
    node->state |= STATE_CHECKED;
  } else {
    node->state &= ~STATE_CHECKED;
  }
  if (kind == Builtin::kRadio && checked) {
    ForEachGroupMate(engine, node, [](Node* mate) { mate->state &= ~STATE_CHECKED; });
  }
}

// A click on a button-like control: press (mouse down) or release (mouse up, Enter, Space).
void Toggle(Engine* engine, Node* control, Builtin kind) {
  if (kind == Builtin::kCheckbox) {
    SetChecked(engine, control, kind, !(control->state & STATE_CHECKED));
    Engine::SendBehaviorEvent(control, BUTTON_STATE_CHANGED, control, control, 0);
  } else if (kind == Builtin::kRadio && !(control->state & STATE_CHECKED)) {
    SetChecked(engine, control, kind, true);
    Engine::SendBehaviorEvent(control, BUTTON_STATE_CHANGED, control, control, 0);
  }
  if (!control->dead()) Engine::SendBehaviorEvent(control, BUTTON_CLICK, control, control, 0);
}

Node* FindPopup(Node* from, const std::wstring& reference) {
  if (reference.empty()) return nullptr;
  std::wstring text = reference;
  if (text.compare(0, 9, L"selector(") == 0 && text.back() == L')') text = text.substr(9, text.size() - 10);
  std::string selector = WideToUtf8(text);
  if (selector.find_first_of("#.[:> ") == std::string::npos) selector = "#" + selector;
  SelectorList list;
  if (!SelectorList::Parse(selector, list)) return nullptr;
  Node* found = nullptr;
  SelectDescendants(from->Top(), list, [&](Node* n) {
    found = n;
    return true;
  });
  return found;
}

void OpenPopup(Engine* engine, Node* anchor, Node* popup) {
  if (!engine || !popup) return;
  if (engine->IsPopupShown(popup)) {
    engine->HidePopup(popup);
    return;
  }
  Engine::SendBehaviorEvent(anchor, POPUP_REQUEST, popup, anchor, 0);
  if (!popup->dead() && !anchor->dead()) engine->ShowPopup(popup, anchor);
}

void ClickInSelect(Engine* engine, Node* select, Node* target) {
  Node* item = target;
  while (item && item != select && !IsOption(item)) item = item->parent();
  if (item && item != select) {
    if (IsDisabled(item)) return;
    const bool toggles = item->tag() == "options";
    ChooseOption(engine, select, item, true);
    if (!toggles || item->dead()) return;
    const bool expand = !(item->state & STATE_EXPANDED);
    item->state = (item->state & ~(STATE_EXPANDED | STATE_COLLAPSED)) | (expand ? STATE_EXPANDED : STATE_COLLAPSED);
    Engine::SendBehaviorEvent(item, expand ? ELEMENT_EXPANDED : ELEMENT_COLLAPSED, item, item, 0);
    return;
  }
  if (Node* popup = ChildByTag(select, "popup")) OpenPopup(engine, select, popup);
}

void ClickInMenu(Engine* engine, Node* menu, Node* target) {
  Node* item = target;
  while (item && item != menu && item->parent() != menu && item->tag() != "li") item = item->parent();
  if (!item || item == menu || IsDisabled(item)) return;
  Node* submenu = ChildByTag(item, "menu");
  if (!submenu) submenu = ChildByTag(item, "popup");
  if (submenu) {
    OpenPopup(engine, item, submenu);
    return;
  }
  NodeRef keepMenu(menu), keepItem(item);
  NodeRef anchor(engine ? engine->PopupAnchor(menu) : nullptr);
  // The choice closes the menu and every menu it was opened from before it is told, so that what
  // it starts (a message box) does not show under an open menu.
  for (Node* open = menu; engine && open && engine->IsPopupShown(open);) {
    Node* opener = engine->PopupAnchor(open);
    engine->HidePopup(open);
    open = nullptr;
    for (Node* n = opener; n; n = n->parent()) {
      if (BuiltinKind(engine, n) == Builtin::kMenu) {
        open = n;
        break;
      }
    }
  }
  if (!item->dead()) Engine::SendBehaviorEvent(item, MENU_ITEM_CLICK, anchor ? anchor.get() : menu, item, 0);
}

void MouseUp(Engine* engine, Node* target, const MOUSE_PARAMS& m) {
  if (m.button_state & PROP_MOUSE_BUTTON) {
    for (Node* n = target; n; n = n->parent()) {
      const std::wstring menu = StyleOf(engine, n, "context-menu");
      if (menu.empty()) continue;
      OpenPopup(engine, n, FindPopup(n, menu));
      return;
    }
    return;
  }
  Builtin kind = Builtin::kNone;
  Node* owner = BuiltinOwner(engine, target, &kind);
  NodeRef pressed = engine ? engine->pressed : NodeRef();
  if (engine) engine->pressed = NodeRef();
  if (pressed) pressed->state &= ~(STATE_PRESSED | STATE_ACTIVE);
  NodeRef keep(target);
  if (owner && !IsDisabled(owner)) {
    switch (kind) {
      case Builtin::kButton:
      case Builtin::kCheckbox:
      case Builtin::kRadio:
        if (pressed.get() == owner || !engine) Toggle(engine, owner, kind);
        break;
      case Builtin::kHyperlink:
        Engine::SendBehaviorEvent(owner, HYPERLINK_CLICK, owner, owner, 0);
        break;
      case Builtin::kSelect:
        ClickInSelect(engine, owner, target);
        break;
      case Builtin::kMenu:
        ClickInMenu(engine, owner, target);
        break;
      default:
        break;
    }
  }
  if (target->dead()) return;
  for (Node* n = target; n; n = n->parent()) {
    if (IsDisabled(n)) return;
    if (const std::wstring* menu = n->FindAttribute("menu")) {
      OpenPopup(engine, n, FindPopup(n, *menu));
      return;
    }
  }
}

void MouseDown(Engine* engine, Node* target, const MOUSE_PARAMS& m) {
  Builtin kind = Builtin::kNone;
  Node* owner = BuiltinOwner(engine, target, &kind);
  if (!owner || IsDisabled(owner) || !engine) return;
  if (kind == Builtin::kEdit || kind == Builtin::kButton || kind == Builtin::kCheckbox || kind == Builtin::kRadio ||
      kind == Builtin::kSelect) {
    engine->SetFocus(owner, true);
  }
  if (!(m.button_state & MAIN_MOUSE_BUTTON) || owner->dead()) return;
  if (kind == Builtin::kButton || kind == Builtin::kCheckbox || kind == Builtin::kRadio) {
    engine->pressed = NodeRef(owner);
    owner->state |= STATE_PRESSED | STATE_ACTIVE;
    Engine::SendBehaviorEvent(owner, BUTTON_PRESS, owner, owner, 0);
  }
}

void DoubleClick(Engine* engine, Node* target) {
  Builtin kind = Builtin::kNone;
  Node* owner = BuiltinOwner(engine, target, &kind);
  if (!owner || kind != Builtin::kSelect || IsDisabled(owner)) return;
  Node* item = target;
  while (item && item != owner && !IsOption(item)) item = item->parent();
  if (item && item != owner) Engine::SendBehaviorEvent(owner, SELECT_STATE_CHANGED, owner, item, 0);
}

// Enter that no control takes presses the page's default button, the first one shown and enabled
// (a page can hold several forms, of which only one shows), as a dialog's does.
void PressDefaultButton(Engine* engine, Node* from) {
  SelectorList list;
  if (!engine || !SelectorList::Parse("[role='default-button']", list)) return;
  Node* button = nullptr;
  SelectDescendants(from->Top(), list, [&](Node* n) {
    const RECT box = engine->Location(n, ROOT_RELATIVE | BORDER_BOX);
    if (IsDisabled(n) || box.right <= box.left || box.bottom <= box.top) return false;
    button = n;
    return true;
  });
  if (button) Engine::SendBehaviorEvent(button, BUTTON_CLICK, button, button, 0);
}

bool IsEnter(const KEY_PARAMS& k) { return k.cmd == KEY_DOWN && k.key_code == VK_RETURN; }

void Key(Engine* engine, Node* target, const KEY_PARAMS& k) {
  Builtin kind = Builtin::kNone;
  Node* owner = BuiltinOwner(engine, target, &kind);
  if (k.cmd == KEY_DOWN && k.key_code == VK_ESCAPE && engine) {
    for (Node* n = target; n; n = n->parent()) {
      if (engine->IsPopupShown(n)) {
        engine->HidePopup(n);
        return;
      }
    }
  }
  if (!owner || IsDisabled(owner)) {
    if (IsEnter(k)) PressDefaultButton(engine, target);
    return;
  }
  if (kind == Builtin::kEdit) {
    if (!EditKey(engine, owner, k) && IsEnter(k) && !IsMultilineEdit(owner)) PressDefaultButton(engine, owner);
    return;
  }
  if (k.cmd != KEY_DOWN) return;
  if ((kind == Builtin::kButton || kind == Builtin::kCheckbox || kind == Builtin::kRadio) &&
      (k.key_code == VK_RETURN || k.key_code == VK_SPACE)) {
    Toggle(engine, owner, kind);
  } else if (kind == Builtin::kSelect && k.key_code == VK_RETURN) {
    if (Node* chosen = ChosenOption(engine, owner)) Engine::SendBehaviorEvent(owner, SELECT_STATE_CHANGED, owner, chosen, 0);
  }
}

// Presses, drags and double clicks in an edit move its caret and selection (after MouseDown
// focused it).
void EditMouseAction(Engine* engine, Node* target, const MOUSE_PARAMS& m) {
  Builtin kind = Builtin::kNone;
  Node* owner = BuiltinOwner(engine, target, &kind);
  if (!owner || kind != Builtin::kEdit || IsDisabled(owner)) return;
  EditMouse(engine, owner, m);
}

}  // namespace

void SetEditText(Node* node, const std::wstring& text) {
  if (node->tag() == "textarea") {
    node->SetText(text);
  } else {
    node->controlValue = json::value(text);
    node->Changed();
  }
}

std::wstring EditText(const Node* node) {
  if (node->tag() == "textarea") return node->Text();
  if (node->controlValue.is_string()) return node->controlValue.get(L"");
  return node->Attr("value");
}

Builtin BuiltinKind(const Engine* engine, const Node* node) {
  if (!node->IsElement()) return Builtin::kNone;
  const std::wstring behavior = StyleOf(engine, node, "behavior");
  if (behavior.empty()) return ByMarkup(node);
  std::wistringstream names(behavior);
  std::wstring name;
  while (names >> name) {
    Builtin kind = ByName(name);
    if (kind != Builtin::kNone) return kind;
  }
  return Builtin::kNone;
}

Node* BuiltinOwner(const Engine* engine, Node* node, Builtin* kind) {
  for (Node* n = node; n; n = n->parent()) {
    Builtin k = BuiltinKind(engine, n);
    if (k == Builtin::kNone) continue;
    if (kind) *kind = k;
    return n;
  }
  return nullptr;
}

bool IsDisabled(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    if (n->state & STATE_DISABLED) return true;
  }
  return false;
}

void InitControlState(Engine* engine, Node* node) {
  if (node->FindAttribute("disabled")) node->state |= STATE_DISABLED;
  if (node->FindAttribute("readonly")) node->state |= STATE_READONLY;
  const Builtin kind = BuiltinKind(engine, node);
  if ((kind == Builtin::kCheckbox || kind == Builtin::kRadio) && node->FindAttribute("checked")) {
    node->state |= STATE_CHECKED;
  }
  if (node->tag() == "option" && node->FindAttribute("selected")) {
    node->state |= STATE_CHECKED | STATE_CURRENT;
    Node* select = SelectOf(engine, node);
    Node* caption = select ? ChildByTag(select, "caption") : nullptr;
    if (caption && caption->Text().empty()) caption->SetText(node->Text());
  }
}

void RunDefaultAction(Engine* engine, UINT group, Node* target, void* params) {
  if (group == HANDLE_MOUSE) {
    const MOUSE_PARAMS& m = *static_cast<MOUSE_PARAMS*>(params);
    NodeRef keep(target);
    switch (m.cmd & ~(SINKING | HANDLED)) {
      case MOUSE_DOWN:
        MouseDown(engine, target, m);
        break;
      case MOUSE_UP:
        MouseUp(engine, target, m);
        break;
      case MOUSE_DCLICK:
        DoubleClick(engine, target);
        break;
      default:
        break;
    }
    if (!target->dead()) EditMouseAction(engine, target, m);
  } else if (group == HANDLE_KEY) {
    Key(engine, target, *static_cast<KEY_PARAMS*>(params));
  }
}

void ChooseOption(Engine* engine, Node* select, Node* option, bool notify) {
  ForEachOption(engine, select, [&](Node* other) {
    if (other != option) other->state &= ~(STATE_CHECKED | STATE_CURRENT);
  });
  option->state |= STATE_CHECKED | STATE_CURRENT;
  if (Node* caption = ChildByTag(select, "caption")) caption->SetText(option->Text());
  if (Node* popup = ChildByTag(select, "popup")) {
    if (engine && engine->IsPopupShown(popup)) engine->HidePopup(popup);
  }
  if (notify && !select->dead()) Engine::SendBehaviorEvent(select, SELECT_SELECTION_CHANGED, select, option, 0);
}

json::value ControlValue(const Engine* engine, Node* node) {
  switch (BuiltinKind(engine, node)) {
    case Builtin::kEdit: {
      const std::wstring text = EditText(node);
      if (!IsNumberEdit(node)) return json::value(text);
      json::value number = json::value::from_string(text);
      return number.is_int() || number.is_float() ? number : json::value();
    }
    case Builtin::kCheckbox:
    case Builtin::kRadio:
      return json::value((node->state & STATE_CHECKED) != 0);
    case Builtin::kSelect: {
      if (Node* chosen = ChosenOption(engine, node)) return json::value::from_string(OptionValueText(chosen));
      Node* caption = ChildByTag(node, "caption");
      if (caption && !caption->Text().empty()) return json::value::from_string(caption->Text());
      return json::value();
    }
    default:
      if (!node->controlValue.is_undefined()) return node->controlValue;
      return json::value(node->Text());
  }
}

void SetControlValue(Engine* engine, Node* node, const json::value& value) {
  const Builtin kind = BuiltinKind(engine, node);
  switch (kind) {
    case Builtin::kEdit:
      SetEditText(node, value.to_string());
      node->caret = node->anchor = EditText(node).size();
      return;
    case Builtin::kCheckbox:
    case Builtin::kRadio: {
      bool checked = value.is_string() ? value.to_string() == L"true" : value.get(false);
      SetChecked(engine, node, kind, checked);
      return;
    }
    case Builtin::kSelect: {
      const std::wstring text = value.to_string();
      Node* match = nullptr;
      ForEachOption(engine, node, [&](Node* option) {
        if (!match && OptionValueText(option) == text) match = option;
      });
      if (match) {
        ChooseOption(engine, node, match, false);
        return;
      }
      ForEachOption(engine, node, [](Node* option) { option->state &= ~(STATE_CHECKED | STATE_CURRENT); });
      if (Node* caption = ChildByTag(node, "caption")) caption->SetText(text);
      return;
    }
    default:
      if (StyleOf(engine, node, "behavior") == L"slider") {
        htmlayout::set_slider_value(htmlayout::dom::element(node), std::wcstod(value.to_string().c_str(), nullptr), false);
        return;
      }
      node->controlValue = json::value();
      node->Changed();
      node->SetText(value.to_string());
  }
}

void CollectNamedValues(const Engine* engine, Node* root, NamedValues& values) {
  SelectorList named;
  SelectorList::Parse("[name]", named);
  SelectDescendants(root, named, [&](Node* node) {
    const Builtin kind = BuiltinKind(engine, node);
    const std::wstring name = node->Attr("name");
    if (kind == Builtin::kRadio) {
      if (node->state & STATE_CHECKED) {
        const std::wstring* value = node->FindAttribute("value");
        values[name] = value ? json::value::from_string(*value) : json::value(true);
      } else {
        values.emplace(name, json::value());
      }
    } else if (kind == Builtin::kEdit || kind == Builtin::kCheckbox || kind == Builtin::kSelect) {
      values[name] = ControlValue(engine, node);
    }
    return false;
  });
}

void ApplyNamedValues(Engine* engine, Node* root, const NamedValues& values) {
  SelectorList named;
  SelectorList::Parse("[name]", named);
  SelectDescendants(root, named, [&](Node* node) {
    auto entry = values.find(node->Attr("name"));
    if (entry == values.end()) return false;
    const Builtin kind = BuiltinKind(engine, node);
    if (kind == Builtin::kRadio && node->FindAttribute("value")) {
      SetChecked(engine, node, kind, *node->FindAttribute("value") == entry->second.to_string());
    } else if (kind != Builtin::kNone) {
      SetControlValue(engine, node, entry->second);
    }
    return false;
  });
}

}  // namespace Html
}  // namespace Platform
