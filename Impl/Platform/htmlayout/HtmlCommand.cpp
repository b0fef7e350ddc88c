#include "Platform/htmlayout/HtmlCommand.h"

#include <cwchar>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/WindowLink.h"

LRESULT SendHtmlCommandRecord(HELEMENT element, int code) {
  htmlayout::dom::element el(element);
  const std::wstring id = el.attribute("id");
  HWND window = el.get_element_hwnd(true);
  if (id.empty() || !window) return 0;
  HtmlCommandRecord record{};
  record.window = window;
  record.controlId = static_cast<int>(Platform::Html::ControlIdOf(window));
  record.code = code;
  // One place is kept for the terminating zero, so a receiver can always read the id as a text.
  wcsncpy(record.id, id.c_str(), HTML_COMMAND_ID_LENGTH - 1);
  record.element = element;
  return Platform::Html::SendToWindow(window, WM_HTMLCOMMAND, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record));
}
