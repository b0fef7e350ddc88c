#include "Platform/htmlayout/ResourceHost.h"

#include <cwctype>
#include <string>

#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"

namespace htmlayout {

bool serve_resource(HMODULE module, HWND window, LPNMHL_LOAD_DATA request) {
  std::wstring name = request && request->uri ? request->uri : L"";
  const size_t slash = name.find_last_of(L"/\\");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring type = name.substr(dot + 1);
  for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  name.erase(dot);
  HRSRC found = FindResourceW(module, name.c_str(), type == L"html" ? RT_HTML : type.c_str());
  if (!found) return false;
  return HTMLayoutDataReady(window, request->uri, static_cast<LPBYTE>(LockResource(LoadResource(module, found))),
                            SizeofResource(module, found)) != FALSE;
}

LRESULT CALLBACK resource_callback(UINT message, WPARAM, LPARAM lParam, LPVOID module) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message != WM_NOTIFY || !header || header->code != HLN_LOAD_DATA) return 0;
  serve_resource(static_cast<HMODULE>(module), header->hwndFrom, reinterpret_cast<LPNMHL_LOAD_DATA>(header));
  return LOAD_OK;
}

}  // namespace htmlayout
