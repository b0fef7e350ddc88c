// Element access for the HTML views: window code names the elements of its page by their id
// (or name) and reads or changes them, instead of holding element handles. A view without a page
// yet gets empty results and changes nothing.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"

namespace htmlayout {

class CHTMLHelper {
 public:
  virtual ~CHTMLHelper() = default;
  // The root element of the view's page; empty while no page is loaded.
  virtual dom::element GetRootElement() const = 0;

  // True when the element's value reads as a non-zero integer (yes/no counts as 0 or 1).
  bool GetElementBool(const wchar_t* id);
  std::wstring GetElementText(const wchar_t* id);
  std::wstring GetElementValue(const wchar_t* id);
  // A null text leaves the element's text as it is.
  void SetElementText(const wchar_t* id, const wchar_t* text);
  // Numbers and true/false become typed values, anything else stays text.
  void SetElementValue(const wchar_t* id, const wchar_t* text);
  void SetElementAttribute(const wchar_t* id, const wchar_t* name, const wchar_t* value);
  void RemoveElementAttribute(const wchar_t* id, const wchar_t* name);
  void SetElementStyle(const wchar_t* id, const wchar_t* name, const wchar_t* value);
  // The element's content becomes a picture of that source.
  void SetElementImage(const wchar_t* id, const wchar_t* source);
  void InsertElement(const wchar_t* id, const dom::element& element, unsigned index);
  // The first element of that name is expanded.
  bool IsElementExpanded(const wchar_t* name);
  // An option of the select box's list: the text shown, its value, and the text as its name.
  void AddSelectOption(const wchar_t* selectId, const wchar_t* text, const wchar_t* value);
  void RemoveSelectOption(const wchar_t* selectId, const wchar_t* optionName);
  // The page as it is now, UTF-8 after a byte-order mark; nothing when the file cannot be made.
  void SaveHtml(const wchar_t* path);
  // Switches the tab strip `stripId` to the tab of that panel; true when both the strip and the
  // tab exist (a tab whose panel is missing changes nothing).
  bool SelectPanel(const wchar_t* stripId, const wchar_t* panelName);

 protected:
  // The first element in document order under the root whose id is `id`.
  dom::element FindById(const wchar_t* id);
};

// The content of `element` replaced by a picture of that source.
void SetElementImageMarkup(const dom::element& element, const wchar_t* source);

// CSS values made of outside text (a peer's message, a downloaded list) that say only what they
// stand for: a url() naming `address`, and a string holding `text` (a font name). Both are quoted,
// and nothing inside can end the quote: a url writes quotes, backslashes and control characters
// as %XX, a string leaves them out.
std::wstring CssUrl(const std::wstring& address);
std::wstring CssString(const std::wstring& text);

}  // namespace htmlayout
