#include <cwchar>

#include "Platform/kernel/Shell.h"
#include "Tessel/core/Tools.h"

void CTools::OpenUrl(const wchar_t* url) {
  if (!url || !*url) return;
  std::wstring expanded = url;
  ExpandUrl(expanded);
  ShellExecuteW(nullptr, L"open", expanded.c_str(), nullptr, nullptr, 1);
}

bool CTools::IsOpenableAddress(const std::wstring& address) {
  for (const wchar_t* scheme : {L"http://", L"https://", L"mailto:"}) {
    const size_t n = std::wcslen(scheme);
    if (address.size() > n && wcsncasecmp(address.c_str(), scheme, n) == 0) return true;
  }
  return false;
}

bool CTools::OpenAddress(const std::wstring& address) {
  if (!IsOpenableAddress(address)) return false;
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, 1);
  return true;
}
