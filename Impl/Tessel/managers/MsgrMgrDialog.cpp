#include "Tessel/managers/MsgrMgrDialog.h"

#include <string>

#include "Platform/htmlayout/Dialog.h"

namespace MsgrDialog {

unsigned Show(const wchar_t* page, HWND owner, htmlayout::named_values& values) {
  htmlayout::dialog dialog(owner);
  dialog.alignment = owner ? 2 : 1;
  return dialog.show_page(page, &values);
}

std::wstring Text(const htmlayout::named_values& values, const wchar_t* name) {
  const auto found = values.find(name);
  if (found == values.end() || found->second.is_undefined() || found->second.is_null()) return std::wstring();
  return found->second.to_string();
}

bool Flag(const htmlayout::named_values& values, const wchar_t* name) {
  const auto found = values.find(name);
  if (found == values.end()) return false;
  if (found->second.is_bool() || found->second.is_int()) return found->second.get(0) != 0;
  const std::wstring text = Text(values, name);
  return !text.empty() && text != L"0" && text != L"false";
}

}  // namespace MsgrDialog
