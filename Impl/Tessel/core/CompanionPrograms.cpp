#include "Tessel/core/CompanionPrograms.h"

#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/TextUtil.h"

std::wstring CompanionProgram(const std::wstring& name) {
  if (name.empty() || name.find_first_of(L"/\\:") != std::wstring::npos) return std::wstring();
  std::vector<std::wstring> entries;
  SplitString(GetAppConfig()->GetOwnString(L"config", L"exec_programs"), L';', entries);
  for (std::wstring& entry : entries) {
    const size_t first = entry.find_first_not_of(L' ');
    if (first == std::wstring::npos) continue;
    entry = entry.substr(first, entry.find_last_not_of(L' ') - first + 1);
    if (SameTextNoCase(entry, name)) return entry;
  }
  return std::wstring();
}
