#include "Platform/htmlayout/HTMLayoutCtrl.h"

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/SystemSettings.h"

namespace WTL {

const wchar_t* DisplayMediaType() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, contrast.cbSize, &contrast, 0) &&
                  (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  return on ? L"contrast-screen" : L"screen";
}

bool LoadPageFile(HWND window, const wchar_t* fileOrUrl) {
  HTMLayoutSetMediaType(window, DisplayMediaType());
  return HTMLayoutLoadFile(window, fileOrUrl) == 1;
}

bool LoadPageHtml(HWND window, const BYTE* html, UINT size, const wchar_t* baseUrl) {
  HTMLayoutSetMediaType(window, DisplayMediaType());
  const BOOL loaded = baseUrl ? HTMLayoutLoadHtmlEx(window, html, size, baseUrl) : HTMLayoutLoadHtml(window, html, size);
  return loaded != FALSE;
}

HMODULE PageLibrary() {
  static HMODULE library = LoadLibraryW(L"ResDll.dll");
  return library;
}

bool FindPageResource(const std::wstring& file, const BYTE*& bytes, DWORD& size) {
  HMODULE resources = PageLibrary();
  const size_t slash = file.find_last_of(L"/\\");
  const std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
  const size_t dot = name.rfind(L'.');
  if (!resources || dot == std::wstring::npos) return false;
  HRSRC found = FindResourceW(resources, name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
  if (!found) return false;
  bytes = static_cast<const BYTE*>(LockResource(LoadResource(resources, found)));
  size = SizeofResource(resources, found);
  return bytes != nullptr && size > 0;
}

bool LoadPageResource(HWND window, const std::wstring& file) {
  const BYTE* bytes = nullptr;
  DWORD size = 0;
  return FindPageResource(file, bytes, size) && LoadPageHtml(window, bytes, size, nullptr);
}

}  // namespace WTL
