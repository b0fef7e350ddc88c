// C++ helpers over the element functions: `htmlayout::dom::element` holds one count of its
// element for as long as it lives, so it stays safe to use after the element left its document
// (is_valid() then reports false and every operation does nothing or gives an empty result).
// Selectors taking "..." are printf formats (at most 2048 characters once formatted); %S is a
// wide text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/htmlayout/HTMLayout.h"

namespace htmlayout {

struct event_handler;

namespace dom {

class element {
 public:
  element() = default;
  element(HELEMENT he) { set(he); }
  element(const element& other) { set(other.he_); }
  element& operator=(const element& other) {
    set(other.he_);
    return *this;
  }
  element& operator=(HELEMENT he) {
    set(he);
    return *this;
  }
  ~element() { set(nullptr); }

  operator HELEMENT() const { return he_; }
  bool operator==(const element& other) const { return he_ == other.he_; }
  bool operator!=(const element& other) const { return he_ != other.he_; }
  // A live element: not empty, and not deleted from its document.
  bool is_valid() const;

  static element root_element(HWND hwnd);
  static element focus_element(HWND hwnd);
  // A new element outside any document.
  static element create(const char* tag, const wchar_t* text = nullptr);
  element clone() const;

  // Tree; indexes count element children.
  unsigned children_count() const;
  element child(unsigned index) const;
  element parent() const;
  unsigned index() const;
  element next_sibling() const;
  element prev_sibling() const;
  element root() const;
  const char* get_element_type() const;
  HWND get_element_hwnd(bool rootWindow) const;

  // Attributes; a missing one reads as null (get_attribute) or empty.
  const wchar_t* get_attribute(const char* name) const;
  std::wstring attribute(const char* name, const wchar_t* fallback = L"") const;
  int get_attribute_int(const char* name, int fallback = 0) const;
  unsigned get_attribute_count() const;
  std::string get_attribute_name(unsigned n) const;
  std::wstring get_attribute(unsigned n) const;
  void set_attribute(const char* name, const wchar_t* value);
  void remove_attribute(const char* name);
  void clear_attributes();

  std::wstring get_style_attribute(const char* name) const;
  void set_style_attribute(const char* name, const wchar_t* value);

  // Text and markup (UTF-8).
  std::wstring text() const;
  void set_text(const wchar_t* text);
  void set_text(const std::wstring& text) { set_text(text.c_str()); }
  std::string get_html(bool outer = true) const;
  void set_html(const unsigned char* utf8, size_t length, int where = SIH_REPLACE_CONTENT);
  void set_html(const std::string& utf8, int where = SIH_REPLACE_CONTENT);

  unsigned get_state() const;
  bool get_state(unsigned bits) const { return (get_state() & bits) != 0; }
  void set_state(unsigned bitsToSet, unsigned bitsToClear = 0, bool update = true);
  bool enabled() const;
  bool visible() const;

  json::value get_value() const;
  void set_value(const json::value& value);

  RECT get_location(unsigned areas = ROOT_RELATIVE | CONTENT_BOX) const;
  void update(bool renderNow = false) const;

  // Scrolling (see HTMLayoutGetScrollInfo); get_scroll_info is false for an element that does
  // not clip its overflow.
  void scroll_to_view(bool toTopOfView = false, bool smooth = false) const;
  bool get_scroll_info(POINT& scrollPos, RECT& viewRect, SIZE& contentSize) const;
  void set_scroll_pos(POINT scrollPos, bool smooth = false) const;
  // A method of the element's built-in control (edits: TEXT_EDIT_...).
  bool call_behavior_method(METHOD_PARAMS* params) const;

  // Searching under the element (not the element itself); :root is the element.
  element find_first(const char* selector, ...) const;
  std::vector<element> find_all(const char* selector, ...) const;
  // The element itself or its nearest ancestor that matches.
  element find_nearest_parent(const char* selector, ...) const;
  bool test(const char* selector, ...) const;

  // Changes.
  void insert(const element& e, unsigned index);
  void append(const element& e) { insert(e, 0x7FFFFFFF); }
  // Out of the document, still usable.
  void detach();
  // Deleted for good.
  void destroy();
  // Deletes every child and the text.
  void clear();
  void swap(const element& other);

  struct comparator {
    virtual ~comparator() = default;
    virtual int compare(const element& a, const element& b) = 0;
  };
  // Sorts the element children from `start` up to, not including, `end` (-1: to the last).
  void sort(comparator& order, int start = 0, int end = -1);

  // Events.
  bool send_event(unsigned code, UINT_PTR reason = 0, HELEMENT source = nullptr) const;
  void post_event(unsigned code, UINT_PTR reason = 0, HELEMENT source = nullptr) const;
  void attach_event_handler(event_handler* handler);
  void detach_event_handler(event_handler* handler);
  void set_capture();
  void release_capture();
  void show_popup(HELEMENT anchor);
  void hide_popup();

 private:
  void set(HELEMENT he);
  HELEMENT he_ = nullptr;
};

}  // namespace dom

// A form's named values (see Controls.h for what each control gives and takes).
typedef std::map<std::wstring, json::value> named_values;
json::value get_value(const dom::element& el);
void set_value(dom::element& el, const json::value& value);
void get_values(const dom::element& root, named_values& values);
void set_values(const dom::element& root, const named_values& values);

}  // namespace htmlayout
