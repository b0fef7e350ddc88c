#include "Common/PageValues.h"
#include "Platform/kernel/Shell.h"
#include "Tessel/core/Tools.h"

// Addresses come from settings, pages and downloads: only a web or mail address goes to the
// desktop's handler, which would open any file or start any program it is given.
void CTools::OpenUrl(const wchar_t* url) {
  if (!url || !*url) return;
  std::wstring expanded = url;
  ExpandUrl(expanded);
  if (!IsOpenableAddress(expanded)) return;
  ShellExecuteW(nullptr, L"open", expanded.c_str(), nullptr, nullptr, 1);
}

bool CTools::OpenAddress(const std::wstring& address) {
  if (!IsOpenableAddress(address)) return false;
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, 1);
  return true;
}
