#include "Platform/kernel/Shell.h"
#include "Tessel/core/Tools.h"

void CTools::OpenUrl(const wchar_t* url) {
  if (!url || !*url) return;
  std::wstring expanded = url;
  ExpandUrl(expanded);
  ShellExecuteW(nullptr, L"open", expanded.c_str(), nullptr, nullptr, 1);
}
