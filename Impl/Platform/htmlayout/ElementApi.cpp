#include <algorithm>
#include <array>
#include <cstring>

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Markup.h"
#include "Platform/htmlayout/Selector.h"
#include "Platform/kernel/CodePages.h"

using Platform::Html::Engine;
using Platform::Html::Node;
using Platform::Html::NodeRef;

namespace {

// The node of a live handle, else null.
Node* Live(HELEMENT he) {
  Node* node = static_cast<Node*>(he);
  return node && !node->dead() ? node : nullptr;
}

// Built texts handed out by pointer: a few per thread, reused in turn.
template <typename Text>
const Text& Keep(Text text) {
  static thread_local std::array<Text, 16> ring;
  static thread_local size_t next = 0;
  Text& slot = ring[next++ % ring.size()];
  slot = std::move(text);
  return slot;
}

HLDOM_RESULT Out(HELEMENT* out, Node* node) {
  if (!out) return HLDOM_INVALID_PARAMETER;
  *out = node;
  return HLDOM_OK;
}

// Replaces, or adds to, the content of `node` with parsed markup entering its document.
HLDOM_RESULT PutHtml(Node* node, const std::string& html, UINT where) {
  Engine* engine = node->engine();
  Node* parent = where >= SOH_REPLACE ? node->parent() : node;
  if (!parent) return HLDOM_INVALID_PARAMETER;
  size_t position = 0;
  const std::vector<Node*>& siblings = parent->nodes();
  switch (where) {
    case SIH_REPLACE_CONTENT:
      if (engine) {
        for (Node* child : std::vector<Node*>(node->nodes())) engine->Leave(child, true);
      } else {
        for (Node* child : node->nodes()) child->Kill();
      }
      node->ClearChildren();
      break;
    case SIH_INSERT_AT_START:
      break;
    case SIH_APPEND_AFTER_LAST:
      position = siblings.size();
      break;
    case SOH_REPLACE:
    case SOH_INSERT_BEFORE:
    case SOH_INSERT_AFTER:
      position = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
      if (where == SOH_INSERT_AFTER) ++position;
      break;
    default:
      return HLDOM_INVALID_PARAMETER;
  }
  std::vector<Node*> fresh = Platform::Html::ParseFragment(html);
  for (Node* n : fresh) {
    parent->InsertNodeAt(n, position++);
  }
  if (where == SOH_REPLACE) {
    NodeRef keep(node);
    if (engine) engine->Leave(node, true);
    node->Detach();
    node->Kill();
  }
  for (Node* n : fresh) {
    if (engine && n->engine() == engine) engine->Enter(n);
    n->Release();
  }
  return HLDOM_OK;
}

HLDOM_RESULT Select(HELEMENT he, const std::string& text, HTMLayoutElementCallback* callback, LPVOID param) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Platform::Html::SelectorList selectors;
  if (!callback || !Platform::Html::SelectorList::Parse(text, selectors)) return HLDOM_INVALID_PARAMETER;
  Platform::Html::SelectDescendants(node, selectors, [&](Node* found) { return callback(found, param) != FALSE; });
  return HLDOM_OK;
}

HLDOM_RESULT SelectParent(HELEMENT he, const std::string& text, UINT depth, HELEMENT* found) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Platform::Html::SelectorList selectors;
  if (!found || !Platform::Html::SelectorList::Parse(text, selectors)) return HLDOM_INVALID_PARAMETER;
  *found = Platform::Html::SelectParent(node, selectors, depth);
  return HLDOM_OK;
}

bool Visit(Node* node, LPCSTR tag, LPCSTR attribute, LPCWSTR value, HTMLayoutElementCallback* callback, LPVOID param,
           DWORD depth, DWORD level) {
  if (depth && level > depth) return false;
  std::vector<NodeRef> children;
  for (Node* child : node->nodes()) {
    if (child->IsElement()) children.emplace_back(child);
  }
  for (const NodeRef& child : children) {
    if (child->dead()) continue;
    const std::wstring* found = attribute ? child->FindAttribute(attribute) : nullptr;
    bool match = (!tag || strcasecmp(tag, child->tag().c_str()) == 0) && (!attribute || found) &&
                 (!value || !attribute || *found == value);
    if (match && callback(child.get(), param)) return true;
    if (Visit(child.get(), tag, attribute, value, callback, param, depth, level + 1)) return true;
  }
  return false;
}

}  // namespace

HLDOM_RESULT HTMLayout_UseElement(HELEMENT he) {
  if (!he) return HLDOM_INVALID_HANDLE;
  static_cast<Node*>(he)->AddRef();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayout_UnuseElement(HELEMENT he) {
  if (!he) return HLDOM_INVALID_HANDLE;
  static_cast<Node*>(he)->Release();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetChildrenCount(HELEMENT he, UINT* count) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!count) return HLDOM_INVALID_PARAMETER;
  *count = static_cast<UINT>(node->ElementCount());
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetNthChild(HELEMENT he, UINT n, HELEMENT* phe) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  return Out(phe, node->NthElement(n));
}

HLDOM_RESULT HTMLayoutGetParentElement(HELEMENT he, HELEMENT* pParent) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  return Out(pParent, node->parent());
}

HLDOM_RESULT HTMLayoutGetElementIndex(HELEMENT he, UINT* pIndex) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pIndex) return HLDOM_INVALID_PARAMETER;
  *pIndex = static_cast<UINT>(node->ElementIndex());
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementType(HELEMENT he, LPCSTR* pType) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pType) return HLDOM_INVALID_PARAMETER;
  *pType = node->tag().c_str();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementHwnd(HELEMENT he, HWND* pHwnd, BOOL rootWindow) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pHwnd) return HLDOM_INVALID_PARAMETER;
  Engine* engine = node->engine();
  *pHwnd = !rootWindow && node->control ? node->control : engine ? engine->window() : nullptr;
  return engine ? HLDOM_OK : HLDOM_PASSIVE_HANDLE;
}

HLDOM_RESULT HTMLayoutGetElementInnerText(HELEMENT he, LPBYTE* utf8) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!utf8) return HLDOM_INVALID_PARAMETER;
  *utf8 = reinterpret_cast<LPBYTE>(const_cast<char*>(Keep(Platform::WideToUtf8(node->Text())).c_str()));
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementInnerTextW(HELEMENT he, LPCWSTR* text) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!text) return HLDOM_INVALID_PARAMETER;
  *text = Keep(node->Text()).c_str();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementInnerTextW(HELEMENT he, LPCWSTR text, UINT length) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (Engine* engine = node->engine()) {
    for (Node* child : std::vector<Node*>(node->nodes())) engine->Leave(child, true);
  }
  node->controlValue = json::value();
  node->Changed();
  node->SetText(text ? std::wstring(text, length) : std::wstring());
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementInnerText(HELEMENT he, LPCBYTE utf8, UINT length) {
  std::wstring text = utf8 ? Platform::Utf8ToWide(std::string(reinterpret_cast<const char*>(utf8), length)) : L"";
  return HTMLayoutSetElementInnerTextW(he, text.c_str(), static_cast<UINT>(text.size()));
}

HLDOM_RESULT HTMLayoutGetElementHtml(HELEMENT he, LPBYTE* utf8, BOOL outer) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!utf8) return HLDOM_INVALID_PARAMETER;
  const std::string& html = Keep(outer ? Platform::Html::OuterHtml(node) : Platform::Html::InnerHtml(node));
  *utf8 = reinterpret_cast<LPBYTE>(const_cast<char*>(html.c_str()));
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementHtml(HELEMENT he, LPCBYTE html, DWORD htmlLength, UINT where) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  std::string text = html ? std::string(reinterpret_cast<const char*>(html), htmlLength) : std::string();
  return PutHtml(node, text, where);
}

HLDOM_RESULT HTMLayoutGetAttributeCount(HELEMENT he, UINT* count) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!count) return HLDOM_INVALID_PARAMETER;
  *count = static_cast<UINT>(node->attributes().size());
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* pName, LPCWSTR* pValue) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (n >= node->attributes().size()) return HLDOM_INVALID_PARAMETER;
  const Platform::Html::Attribute& a = node->attributes()[n];
  if (pName) *pName = a.name.c_str();
  if (pValue) *pValue = a.value.c_str();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* pValue) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!name || !pValue) return HLDOM_INVALID_PARAMETER;
  const std::wstring* value = node->FindAttribute(name);
  *pValue = value ? value->c_str() : nullptr;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!name || !*name) return HLDOM_INVALID_PARAMETER;
  if (value) {
    node->SetAttribute(name, value);
  } else {
    node->RemoveAttribute(name);
  }
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutClearAttributes(HELEMENT he) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  node->ClearAttributes();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR* pValue) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!name || !pValue) return HLDOM_INVALID_PARAMETER;
  Engine* engine = node->engine();
  std::string property(name);
  std::transform(property.begin(), property.end(), property.begin(), ::tolower);
  std::wstring value = engine ? engine->Style(node, property) : Platform::Html::CascadedValue(node, property, {});
  *pValue = value.empty() ? nullptr : Keep(value).c_str();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!name || !*name) return HLDOM_INVALID_PARAMETER;
  std::string property(name);
  std::transform(property.begin(), property.end(), property.begin(), ::tolower);
  auto& style = node->runtimeStyle;
  style.erase(std::remove_if(style.begin(), style.end(), [&](const Platform::Html::Attribute& a) { return a.name == property; }),
              style.end());
  if (value) style.push_back({property, value});
  node->Changed();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementLocation(HELEMENT he, RECT* pLocation, UINT areas) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pLocation) return HLDOM_INVALID_PARAMETER;
  Engine* engine = node->engine();
  if (!engine) return HLDOM_PASSIVE_HANDLE;
  *pLocation = engine->Location(node, areas);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutUpdateElement(HELEMENT he, BOOL) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (Engine* engine = node->engine()) engine->Update();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutUpdateElementEx(HELEMENT he, UINT) { return HTMLayoutUpdateElement(he, TRUE); }

HLDOM_RESULT HTMLayoutSetCapture(HELEMENT he) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Engine* engine = node->engine();
  if (!engine) return HLDOM_PASSIVE_HANDLE;
  engine->SetCapture(node);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutReleaseCapture(HELEMENT he) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Engine* engine = node->engine();
  if (engine && engine->capture() == node) engine->SetCapture(nullptr);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutIsElementVisible(HELEMENT he, BOOL* pVisible) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pVisible) return HLDOM_INVALID_PARAMETER;
  Engine* engine = node->engine();
  *pVisible = engine ? TRUE : FALSE;
  for (Node* n = node; n && engine; n = n->parent()) {
    if (engine->Style(n, "display") == L"none" || engine->Style(n, "visibility") == L"hidden") *pVisible = FALSE;
  }
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutIsElementEnabled(HELEMENT he, BOOL* pEnabled) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pEnabled) return HLDOM_INVALID_PARAMETER;
  *pEnabled = Platform::Html::IsDisabled(node) ? FALSE : TRUE;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSelectElements(HELEMENT he, LPCSTR selectors, HTMLayoutElementCallback* callback, LPVOID param) {
  if (!selectors) return HLDOM_INVALID_PARAMETER;
  return Select(he, selectors, callback, param);
}

HLDOM_RESULT HTMLayoutSelectElementsW(HELEMENT he, LPCWSTR selectors, HTMLayoutElementCallback* callback, LPVOID param) {
  if (!selectors) return HLDOM_INVALID_PARAMETER;
  return Select(he, Platform::WideToUtf8(selectors), callback, param);
}

HLDOM_RESULT HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* heFound) {
  if (!selector) return HLDOM_INVALID_PARAMETER;
  return SelectParent(he, selector, depth, heFound);
}

HLDOM_RESULT HTMLayoutSelectParentW(HELEMENT he, LPCWSTR selector, UINT depth, HELEMENT* heFound) {
  if (!selector) return HLDOM_INVALID_PARAMETER;
  return SelectParent(he, Platform::WideToUtf8(selector), depth, heFound);
}

HLDOM_RESULT HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                    HTMLayoutElementCallback* callback, LPVOID param, DWORD depth) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!callback) return HLDOM_INVALID_PARAMETER;
  NodeRef keep(node);
  Visit(node, tagName, attributeName, attributeValue, callback, param, depth, 1);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementState(HELEMENT he, UINT* pState) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pState) return HLDOM_INVALID_PARAMETER;
  *pState = node->state;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementState(HELEMENT he, UINT bitsToSet, UINT bitsToClear, BOOL updateView) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Engine* engine = node->engine();
  if ((bitsToSet & STATE_FOCUS) && engine) engine->SetFocus(node, false);
  if ((bitsToClear & STATE_FOCUS) && engine && engine->focus() == node) engine->SetFocus(nullptr, false);
  node->state = (node->state & ~bitsToClear) | bitsToSet;
  if (updateView && engine) engine->Update();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutCreateElement(LPCSTR tagname, LPCWSTR textOrNull, HELEMENT* phe) {
  if (!tagname || !*tagname || !phe) return HLDOM_INVALID_PARAMETER;
  Node* node = Node::NewElement(tagname);
  if (textOrNull && *textOrNull) node->SetText(textOrNull);
  *phe = node;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutCloneElement(HELEMENT he, HELEMENT* phe) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!phe) return HLDOM_INVALID_PARAMETER;
  std::vector<Node*> copy = Platform::Html::ParseFragment(Platform::Html::OuterHtml(node));
  Node* clone = nullptr;
  for (Node* n : copy) {
    if (!clone && n->IsElement()) {
      clone = n;
    } else {
      n->Release();
    }
  }
  if (!clone) return HLDOM_OPERATION_FAILED;
  clone->state = node->state & ~(STATE_FOCUS | STATE_POPUP | STATE_OWNS_POPUP | STATE_PRESSED);
  *phe = clone;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutInsertElement(HELEMENT he, HELEMENT hparent, UINT index) {
  Node* node = Live(he);
  Node* parent = Live(hparent);
  if (!node || !parent) return HLDOM_INVALID_HANDLE;
  if (parent->IsInside(node)) return HLDOM_INVALID_PARAMETER;
  Engine* before = node->engine();
  Engine* after = parent->engine();
  if (before && before != after) before->Leave(node, false);
  parent->InsertElement(node, index);
  if (after && before != after) after->Enter(node);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutDetachElement(HELEMENT he) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  NodeRef keep(node);
  if (Engine* engine = node->engine()) {
    if (engine->root() == node) return HLDOM_INVALID_PARAMETER;
    engine->Leave(node, false);
  }
  node->Detach();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutDeleteElement(HELEMENT he) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  NodeRef keep(node);
  Engine* engine = node->engine();
  if (engine && engine->root() == node) return HLDOM_INVALID_PARAMETER;
  if (engine) {
    engine->Leave(node, true);
  } else {
    node->Kill();
  }
  node->Detach();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSwapElements(HELEMENT he1, HELEMENT he2) {
  Node* a = Live(he1);
  Node* b = Live(he2);
  if (!a || !b) return HLDOM_INVALID_HANDLE;
  if (a == b) return HLDOM_OK;
  if (!a->parent() || !b->parent() || a->IsInside(b) || b->IsInside(a)) return HLDOM_INVALID_PARAMETER;
  NodeRef keepA(a), keepB(b);
  Node* parentA = a->parent();
  Node* parentB = b->parent();
  auto positionOf = [](Node* parent, Node* child) {
    const std::vector<Node*>& n = parent->nodes();
    return static_cast<size_t>(std::find(n.begin(), n.end(), child) - n.begin());
  };
  size_t positionA = positionOf(parentA, a);
  size_t positionB = positionOf(parentB, b);
  a->Detach();
  b->Detach();
  if (parentA == parentB && positionA < positionB) {
    parentA->InsertNodeAt(b, positionA);
    parentB->InsertNodeAt(a, positionB);
  } else {
    parentB->InsertNodeAt(a, positionB);
    parentA->InsertNodeAt(b, positionA);
  }
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSortElements(HELEMENT he, UINT firstIndex, UINT lastIndex, ELEMENT_COMPARATOR* compare, LPVOID param) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!compare) return HLDOM_INVALID_PARAMETER;
  const size_t count = node->ElementCount();
  const size_t last = std::min<size_t>(lastIndex, count);
  if (firstIndex >= last) return HLDOM_OK;
  std::vector<NodeRef> items;
  for (size_t i = firstIndex; i < last; ++i) items.emplace_back(node->NthElement(i));
  std::stable_sort(items.begin(), items.end(),
                   [&](const NodeRef& x, const NodeRef& y) { return compare(x.get(), y.get(), param) < 0; });
  for (size_t i = 0; i < items.size(); ++i) node->InsertElement(items[i].get(), firstIndex + i);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutAttachEventHandlerEx(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pep) return HLDOM_INVALID_PARAMETER;
  auto proc = reinterpret_cast<Platform::Html::ElementProc>(pep);
  for (const Platform::Html::HandlerEntry& h : node->handlers) {
    if (h.proc == proc && h.tag == tag) return HLDOM_OK;
  }
  node->handlers.push_back({proc, tag, subscription});
  if (!(subscription & DISABLE_INITIALIZATION)) {
    INITIALIZATION_PARAMS init{BEHAVIOR_ATTACH};
    pep(tag, node, HANDLE_INITIALIZATION, &init);
  }
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutAttachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag) {
  if (!Live(he)) return HLDOM_INVALID_HANDLE;
  if (!pep) return HLDOM_INVALID_PARAMETER;
  UINT subscription = HANDLE_ALL;
  pep(tag, he, SUBSCRIPTIONS_REQUEST, &subscription);
  return HTMLayoutAttachEventHandlerEx(he, pep, tag, subscription);
}

HLDOM_RESULT HTMLayoutDetachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  auto proc = reinterpret_cast<Platform::Html::ElementProc>(pep);
  auto& handlers = node->handlers;
  auto it = std::find_if(handlers.begin(), handlers.end(),
                         [&](const Platform::Html::HandlerEntry& h) { return h.proc == proc && h.tag == tag; });
  if (it == handlers.end()) return HLDOM_OK_NOT_HANDLED;
  const UINT subscription = it->subscription;
  handlers.erase(it);
  if (!(subscription & DISABLE_INITIALIZATION)) {
    INITIALIZATION_PARAMS init{BEHAVIOR_DETACH};
    pep(tag, node, HANDLE_INITIALIZATION, &init);
  }
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSendEvent(HELEMENT he, UINT eventCode, HELEMENT heSource, UINT_PTR reason, BOOL* handled) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  BOOL result = Engine::SendBehaviorEvent(node, eventCode, node, static_cast<Node*>(heSource), reason);
  if (handled) *handled = result;
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutPostEvent(HELEMENT he, UINT eventCode, HELEMENT heSource, UINT_PTR reason) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  Engine* engine = node->engine();
  if (!engine) return HLDOM_PASSIVE_HANDLE;
  engine->PostBehaviorEvent(node, eventCode, node, static_cast<Node*>(heSource), reason);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutControlGetValue(HELEMENT he, json::value* pValue) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pValue) return HLDOM_INVALID_PARAMETER;
  *pValue = Platform::Html::ControlValue(node->engine(), node);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutControlSetValue(HELEMENT he, const json::value* pValue) {
  Node* node = Live(he);
  if (!node) return HLDOM_INVALID_HANDLE;
  if (!pValue) return HLDOM_INVALID_PARAMETER;
  Platform::Html::SetControlValue(node->engine(), node, *pValue);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutShowPopup(HELEMENT hePopup, HELEMENT heAnchor, UINT) {
  Node* popup = Live(hePopup);
  if (!popup) return HLDOM_INVALID_HANDLE;
  Engine* engine = popup->engine();
  if (!engine) return HLDOM_PASSIVE_HANDLE;
  engine->ShowPopup(popup, Live(heAnchor));
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutHidePopup(HELEMENT hePopup) {
  Node* popup = Live(hePopup);
  if (!popup) return HLDOM_INVALID_HANDLE;
  if (Engine* engine = popup->engine()) engine->HidePopup(popup);
  return HLDOM_OK;
}
