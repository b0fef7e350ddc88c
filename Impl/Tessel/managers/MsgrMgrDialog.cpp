#include "Tessel/managers/MsgrMgrDialog.h"

#include <string>

#include "Platform/htmlayout/Dialog.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"

namespace MsgrDialog {

unsigned Show(const wchar_t* page, HWND owner, htmlayout::named_values& values) {
  static HMODULE resources = LoadLibraryW(L"ResDll.dll");
  std::wstring name = page;
  const size_t dot = name.rfind(L'.');
  if (!resources || dot == std::wstring::npos) return 0;
  HRSRC found = FindResourceW(resources, name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
  if (!found) return 0;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(resources, found)));
  const DWORD size = SizeofResource(resources, found);
  if (!bytes || size == 0) return 0;
  htmlayout::dialog dialog(owner);
  dialog.resources = resources;
  dialog.media = WTL::DisplayMediaType();
  dialog.alignment = owner ? 2 : 1;
  return dialog.show(bytes, size, &values);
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
