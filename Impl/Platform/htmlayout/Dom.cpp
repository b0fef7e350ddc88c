#include "Platform/htmlayout/Dom.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/kernel/CodePages.h"

namespace htmlayout {
namespace dom {
namespace {

const size_t kSelectorLimit = 2048;

std::string Format(const char* format, va_list args) {
  char buffer[kSelectorLimit + 1];
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  return n < 0 ? std::string() : std::string(buffer);
}

BOOL CALLBACK First(HELEMENT he, LPVOID param) {
  *static_cast<element*>(param) = he;
  return TRUE;
}

BOOL CALLBACK Collect(HELEMENT he, LPVOID param) {
  static_cast<std::vector<element>*>(param)->push_back(he);
  return FALSE;
}

INT CALLBACK Compare(HELEMENT a, HELEMENT b, LPVOID param) {
  return static_cast<element::comparator*>(param)->compare(a, b);
}

}  // namespace

void element::set(HELEMENT he) {
  if (he) HTMLayout_UseElement(he);
  if (he_) HTMLayout_UnuseElement(he_);
  he_ = he;
}

bool element::is_valid() const {
  UINT state = 0;
  return he_ && HTMLayoutGetElementState(he_, &state) == HLDOM_OK;
}

element element::root_element(HWND hwnd) {
  HELEMENT he = nullptr;
  HTMLayoutGetRootElement(hwnd, &he);
  return he;
}

element element::focus_element(HWND hwnd) {
  HELEMENT he = nullptr;
  HTMLayoutGetFocusElement(hwnd, &he);
  return he;
}

element element::create(const char* tag, const wchar_t* text) {
  HELEMENT he = nullptr;
  if (HTMLayoutCreateElement(tag, text, &he) != HLDOM_OK) return element();
  element e(he);
  HTMLayout_UnuseElement(he);  // the creation's count; `e` holds its own
  return e;
}

element element::clone() const {
  HELEMENT he = nullptr;
  if (HTMLayoutCloneElement(he_, &he) != HLDOM_OK) return element();
  element e(he);
  HTMLayout_UnuseElement(he);
  return e;
}

unsigned element::children_count() const {
  UINT count = 0;
  HTMLayoutGetChildrenCount(he_, &count);
  return count;
}

element element::child(unsigned index) const {
  HELEMENT he = nullptr;
  HTMLayoutGetNthChild(he_, index, &he);
  return he;
}

element element::parent() const {
  HELEMENT he = nullptr;
  HTMLayoutGetParentElement(he_, &he);
  return he;
}

unsigned element::index() const {
  UINT index = 0;
  HTMLayoutGetElementIndex(he_, &index);
  return index;
}

element element::next_sibling() const {
  element p = parent();
  return p.is_valid() ? p.child(index() + 1) : element();
}

element element::prev_sibling() const {
  element p = parent();
  unsigned i = index();
  return p.is_valid() && i > 0 ? p.child(i - 1) : element();
}

element element::root() const {
  element e = *this;
  for (element p = e.parent(); p.is_valid(); p = p.parent()) e = p;
  return e;
}

const char* element::get_element_type() const {
  LPCSTR type = nullptr;
  return HTMLayoutGetElementType(he_, &type) == HLDOM_OK ? type : "";
}

HWND element::get_element_hwnd(bool rootWindow) const {
  HWND hwnd = nullptr;
  HTMLayoutGetElementHwnd(he_, &hwnd, rootWindow ? TRUE : FALSE);
  return hwnd;
}

const wchar_t* element::get_attribute(const char* name) const {
  LPCWSTR value = nullptr;
  return HTMLayoutGetAttributeByName(he_, name, &value) == HLDOM_OK ? value : nullptr;
}

std::wstring element::attribute(const char* name, const wchar_t* fallback) const {
  const wchar_t* value = get_attribute(name);
  return value ? value : (fallback ? fallback : L"");
}

int element::get_attribute_int(const char* name, int fallback) const {
  const wchar_t* value = get_attribute(name);
  if (!value || !*value) return fallback;
  wchar_t* end = nullptr;
  long v = wcstol(value, &end, 10);
  return end == value ? fallback : static_cast<int>(v);
}

unsigned element::get_attribute_count() const {
  UINT count = 0;
  HTMLayoutGetAttributeCount(he_, &count);
  return count;
}

std::string element::get_attribute_name(unsigned n) const {
  LPCSTR name = nullptr;
  return HTMLayoutGetNthAttribute(he_, n, &name, nullptr) == HLDOM_OK ? name : "";
}

std::wstring element::get_attribute(unsigned n) const {
  LPCWSTR value = nullptr;
  return HTMLayoutGetNthAttribute(he_, n, nullptr, &value) == HLDOM_OK ? value : L"";
}

void element::set_attribute(const char* name, const wchar_t* value) { HTMLayoutSetAttributeByName(he_, name, value); }

void element::remove_attribute(const char* name) { HTMLayoutSetAttributeByName(he_, name, nullptr); }

void element::clear_attributes() { HTMLayoutClearAttributes(he_); }

std::wstring element::get_style_attribute(const char* name) const {
  LPCWSTR value = nullptr;
  return HTMLayoutGetStyleAttribute(he_, name, &value) == HLDOM_OK && value ? value : L"";
}

void element::set_style_attribute(const char* name, const wchar_t* value) { HTMLayoutSetStyleAttribute(he_, name, value); }

std::wstring element::text() const {
  LPCWSTR text = nullptr;
  return HTMLayoutGetElementInnerTextW(he_, &text) == HLDOM_OK ? text : L"";
}

void element::set_text(const wchar_t* text) {
  HTMLayoutSetElementInnerTextW(he_, text, text ? static_cast<UINT>(wcslen(text)) : 0);
}

std::string element::get_html(bool outer) const {
  LPBYTE utf8 = nullptr;
  return HTMLayoutGetElementHtml(he_, &utf8, outer ? TRUE : FALSE) == HLDOM_OK ? reinterpret_cast<const char*>(utf8) : "";
}

void element::set_html(const unsigned char* utf8, size_t length, int where) {
  HTMLayoutSetElementHtml(he_, utf8, static_cast<DWORD>(length), static_cast<UINT>(where));
}

void element::set_html(const std::string& utf8, int where) {
  set_html(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), where);
}

unsigned element::get_state() const {
  UINT state = 0;
  HTMLayoutGetElementState(he_, &state);
  return state;
}

void element::set_state(unsigned bitsToSet, unsigned bitsToClear, bool update) {
  HTMLayoutSetElementState(he_, bitsToSet, bitsToClear, update ? TRUE : FALSE);
}

bool element::enabled() const {
  BOOL enabled = FALSE;
  return HTMLayoutIsElementEnabled(he_, &enabled) == HLDOM_OK && enabled;
}

bool element::visible() const {
  BOOL visible = FALSE;
  return HTMLayoutIsElementVisible(he_, &visible) == HLDOM_OK && visible;
}

json::value element::get_value() const {
  json::value value;
  HTMLayoutControlGetValue(he_, &value);
  return value;
}

void element::set_value(const json::value& value) { HTMLayoutControlSetValue(he_, &value); }

RECT element::get_location(unsigned areas) const {
  RECT rect{0, 0, 0, 0};
  HTMLayoutGetElementLocation(he_, &rect, areas);
  return rect;
}

void element::update(bool renderNow) const { HTMLayoutUpdateElement(he_, renderNow ? TRUE : FALSE); }

void element::scroll_to_view(bool toTopOfView, bool smooth) const {
  HTMLayoutScrollToView(he_, (toTopOfView ? SCROLL_TO_TOP : 0u) | (smooth ? SCROLL_SMOOTH : 0u));
}

bool element::get_scroll_info(POINT& scrollPos, RECT& viewRect, SIZE& contentSize) const {
  return HTMLayoutGetScrollInfo(he_, &scrollPos, &viewRect, &contentSize) == HLDOM_OK;
}

void element::set_scroll_pos(POINT scrollPos, bool smooth) const { HTMLayoutSetScrollPos(he_, scrollPos, smooth ? TRUE : FALSE); }

bool element::call_behavior_method(METHOD_PARAMS* params) const {
  return HTMLayoutCallBehaviorMethod(he_, params) == HLDOM_OK;
}

element element::find_first(const char* selector, ...) const {
  va_list args;
  va_start(args, selector);
  std::string text = Format(selector, args);
  va_end(args);
  element found;
  HTMLayoutSelectElements(he_, text.c_str(), &First, &found);
  return found;
}

std::vector<element> element::find_all(const char* selector, ...) const {
  va_list args;
  va_start(args, selector);
  std::string text = Format(selector, args);
  va_end(args);
  std::vector<element> found;
  HTMLayoutSelectElements(he_, text.c_str(), &Collect, &found);
  return found;
}

element element::find_nearest_parent(const char* selector, ...) const {
  va_list args;
  va_start(args, selector);
  std::string text = Format(selector, args);
  va_end(args);
  HELEMENT found = nullptr;
  HTMLayoutSelectParent(he_, text.c_str(), 0, &found);
  return found;
}

bool element::test(const char* selector, ...) const {
  va_list args;
  va_start(args, selector);
  std::string text = Format(selector, args);
  va_end(args);
  HELEMENT found = nullptr;
  return HTMLayoutSelectParent(he_, text.c_str(), 1, &found) == HLDOM_OK && found;
}

void element::insert(const element& e, unsigned index) { HTMLayoutInsertElement(e.he_, he_, index); }

void element::detach() { HTMLayoutDetachElement(he_); }

void element::destroy() { HTMLayoutDeleteElement(he_); }

void element::clear() { HTMLayoutSetElementInnerTextW(he_, L"", 0); }

void element::swap(const element& other) { HTMLayoutSwapElements(he_, other.he_); }

void element::sort(comparator& order, int start, int end) {
  UINT last = end < 0 ? children_count() : static_cast<UINT>(end);
  HTMLayoutSortElements(he_, static_cast<UINT>(start), last, &Compare, &order);
}

bool element::send_event(unsigned code, UINT_PTR reason, HELEMENT source) const {
  BOOL handled = FALSE;
  HTMLayoutSendEvent(he_, code, source, reason, &handled);
  return handled != FALSE;
}

void element::post_event(unsigned code, UINT_PTR reason, HELEMENT source) const {
  HTMLayoutPostEvent(he_, code, source, reason);
}

void element::attach_event_handler(event_handler* handler) { handler->attach(he_); }

void element::detach_event_handler(event_handler* handler) { handler->detach(he_); }

void element::set_capture() { HTMLayoutSetCapture(he_); }

void element::release_capture() { HTMLayoutReleaseCapture(he_); }

void element::show_popup(HELEMENT anchor) { HTMLayoutShowPopup(he_, anchor, 2); }

void element::hide_popup() { HTMLayoutHidePopup(he_); }

}  // namespace dom

namespace {

Platform::Html::Node* NodeOf(const dom::element& el) {
  if (!el.is_valid()) return nullptr;
  return static_cast<Platform::Html::Node*>(static_cast<HELEMENT>(el));
}

}  // namespace

json::value get_value(const dom::element& el) { return el.get_value(); }

void set_value(dom::element& el, const json::value& value) { el.set_value(value); }

void get_values(const dom::element& root, named_values& values) {
  if (Platform::Html::Node* node = NodeOf(root)) Platform::Html::CollectNamedValues(node->engine(), node, values);
}

void set_values(const dom::element& root, const named_values& values) {
  if (Platform::Html::Node* node = NodeOf(root)) Platform::Html::ApplyNamedValues(node->engine(), node, values);
}

}  // namespace htmlayout
