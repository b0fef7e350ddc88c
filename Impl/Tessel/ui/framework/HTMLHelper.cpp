#include "Tessel/ui/framework/HTMLHelper.h"

#include <cstdio>
#include <cwchar>

#include "Platform/htmlayout/Behavior.h"
#include "Platform/kernel/CodePages.h"

namespace htmlayout {
namespace {

// Attribute values are compared as they stand, so ids and names holding quotes or selector
// characters still find their element.
dom::element FindByAttribute(const dom::element& under, const char* attribute, const std::wstring& value) {
  const unsigned count = under.children_count();
  for (unsigned i = 0; i < count; ++i) {
    dom::element child = under.child(i);
    const wchar_t* own = child.get_attribute(attribute);
    if (own && value == own) return child;
    dom::element found = FindByAttribute(child, attribute, value);
    if (found.is_valid()) return found;
  }
  return dom::element();
}

std::string Narrow(const wchar_t* text) { return Platform::WideToUtf8(text ? text : L""); }

// The select box of that id and the list its options live in.
bool FindSelect(const dom::element& root, const wchar_t* selectId, dom::element& select, dom::element& list) {
  if (!root.is_valid() || !selectId) return false;
  select = FindByAttribute(root, "id", selectId);
  if (!select.is_valid() || std::string(select.get_element_type()) != "select") return false;
  list = select.find_first("popup[type=\"select\"]");
  return list.is_valid();
}

std::string EscapedAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

dom::element CHTMLHelper::FindById(const wchar_t* id) {
  dom::element root = GetRootElement();
  if (!root.is_valid() || !id) return dom::element();
  return FindByAttribute(root, "id", id);
}

bool CHTMLHelper::GetElementBool(const wchar_t* id) {
  dom::element element = FindById(id);
  if (!element.is_valid()) return false;
  json::value value = element.get_value();
  if (value.is_string()) value = json::value::from_string(value.get(L""));
  if (!value.is_int() && !value.is_bool()) return false;
  return value.get(0) != 0;
}

std::wstring CHTMLHelper::GetElementText(const wchar_t* id) {
  dom::element element = FindById(id);
  return element.is_valid() ? element.text() : std::wstring();
}

std::wstring CHTMLHelper::GetElementValue(const wchar_t* id) {
  dom::element element = FindById(id);
  return element.is_valid() ? element.get_value().to_string() : std::wstring();
}

void CHTMLHelper::SetElementText(const wchar_t* id, const wchar_t* text) {
  dom::element element = FindById(id);
  if (!element.is_valid()) return;
  if (text) element.set_text(text);
  element.update();
}

void CHTMLHelper::SetElementValue(const wchar_t* id, const wchar_t* text) {
  dom::element element = FindById(id);
  if (!element.is_valid()) return;
  element.set_value(json::value::from_string(text ? text : L""));
  element.update();
}

void CHTMLHelper::SetElementAttribute(const wchar_t* id, const wchar_t* name, const wchar_t* value) {
  dom::element element = FindById(id);
  if (!element.is_valid() || !name) return;
  element.set_attribute(Narrow(name).c_str(), value);
  element.update();
}

void CHTMLHelper::RemoveElementAttribute(const wchar_t* id, const wchar_t* name) {
  dom::element element = FindById(id);
  if (!element.is_valid() || !name) return;
  element.remove_attribute(Narrow(name).c_str());
  element.update();
}

void CHTMLHelper::SetElementStyle(const wchar_t* id, const wchar_t* name, const wchar_t* value) {
  dom::element element = FindById(id);
  if (!element.is_valid() || !name) return;
  element.set_style_attribute(Narrow(name).c_str(), value);
  element.update();
}

void CHTMLHelper::SetElementImage(const wchar_t* id, const wchar_t* source) {
  dom::element element = FindById(id);
  if (element.is_valid()) SetElementImageMarkup(element, source);
}

void CHTMLHelper::InsertElement(const wchar_t* id, const dom::element& element, unsigned index) {
  dom::element into = FindById(id);
  if (into.is_valid() && element.is_valid()) into.insert(element, index);
}

bool CHTMLHelper::IsElementExpanded(const wchar_t* name) {
  dom::element root = GetRootElement();
  if (!root.is_valid() || !name) return false;
  dom::element element = FindByAttribute(root, "name", name);
  return element.is_valid() && element.get_state(STATE_EXPANDED);
}

void CHTMLHelper::AddSelectOption(const wchar_t* selectId, const wchar_t* text, const wchar_t* value) {
  dom::element select, list;
  if (!FindSelect(GetRootElement(), selectId, select, list)) return;
  dom::element option = dom::element::create("option", text ? text : L"");
  option.set_attribute("class", L"item");
  option.set_attribute("value", value ? value : L"");
  option.set_attribute("name", text ? text : L"");
  list.append(option);
  list.update();
}

void CHTMLHelper::RemoveSelectOption(const wchar_t* selectId, const wchar_t* optionName) {
  dom::element select, list;
  if (!optionName || !FindSelect(GetRootElement(), selectId, select, list)) return;
  dom::element option = FindByAttribute(select, "name", optionName);
  if (!option.is_valid()) return;
  option.detach();
  select.update();
}

void CHTMLHelper::SaveHtml(const wchar_t* path) {
  dom::element root = GetRootElement();
  if (!root.is_valid() || !path) return;
  FILE* file = std::fopen(Platform::WideToUtf8(path).c_str(), "wb");
  if (!file) return;
  const std::string html = root.get_html(true);
  std::fwrite("\xEF\xBB\xBF", 1, 3, file);
  std::fwrite(html.data(), 1, html.size(), file);
  std::fclose(file);
}

bool CHTMLHelper::SelectPanel(const wchar_t* stripId, const wchar_t* panelName) {
  dom::element strip = FindById(stripId);
  if (!strip.is_valid() || !panelName) return false;
  dom::element bar = strip.find_first(":root>.strip");
  dom::element tab;
  for (unsigned i = 0; bar.is_valid() && i < bar.children_count() && !tab.is_valid(); ++i) {
    const wchar_t* panel = bar.child(i).get_attribute("panel");
    if (panel && std::wstring(panel) == panelName) tab = bar.child(i);
  }
  if (!tab.is_valid()) return false;
  select_tab(strip, tab);
  return true;
}

// The source is quoted and escaped, so a source holding markup stays the picture's address.
void SetElementImageMarkup(const dom::element& element, const wchar_t* source) {
  if (!element.is_valid()) return;
  dom::element target = element;
  target.set_html("<img src=\"" + EscapedAttribute(Narrow(source)) + "\">");
  target.update();
}

namespace {

bool EndsCssQuote(wchar_t c) { return c == L'"' || c == L'\\' || c < 0x20 || c == 0x7F; }

}  // namespace

std::wstring CssUrl(const std::wstring& address) {
  std::wstring out = L"url(\"";
  for (wchar_t c : address) {
    if (!EndsCssQuote(c)) {
      out += c;
      continue;
    }
    wchar_t escaped[4];
    std::swprintf(escaped, 4, L"%%%02X", static_cast<unsigned>(c));
    out += escaped;
  }
  return out + L"\")";
}

std::wstring CssString(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (!EndsCssQuote(c)) out += c;
  }
  return out + L"\"";
}

}  // namespace htmlayout
