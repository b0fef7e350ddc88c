#include "Tessel/ui/main/PageImage.h"

#include <cwctype>

#include "Common/CmdLine.h"

std::wstring CssUrl(const std::wstring& address) {
  std::wstring out = L"url(\"";
  for (wchar_t c : address) {
    if (c == L'"' || c == L'\\') {
      out += L'\\';
      out += c;
    } else if (c == L'\n' || c == L'\r') {
      out += L"\\a ";
    } else {
      out += c;
    }
  }
  return out + L"\")";
}

bool IsPageImageAddress(const std::wstring& address) {
  const std::wstring lower = LowerAscii(address);
  if (lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0) return true;
  for (wchar_t c : address) {
    if (!((c < 128 && std::iswalnum(c)) || c == L'.' || c == L'_' || c == L'-')) return false;
  }
  return !address.empty() && address.find(L"..") == std::wstring::npos;
}
