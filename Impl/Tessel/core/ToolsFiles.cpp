#include <cstdio>

#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tools.h"

namespace {

// Names are tried from the tick count on; there are far fewer files than names.
const DWORD kNamesTried = 4096;

}  // namespace

std::wstring CTools::MakeTempFile(const wchar_t* extension) {
  const std::wstring folder = GetTempFolder();
  if (folder.empty()) return std::wstring();
  const DWORD tick = GetTickCount();
  for (DWORD n = 0; n < kNamesTried; ++n) {
    wchar_t name[32];
    swprintf(name, 32, L"wqpd%08x.", tick + n);
    const std::wstring path = folder + name + (extension ? extension : L"");
    FILE* file = _wfopen(path.c_str(), L"wbx");
    if (!file) continue;
    fclose(file);
    return path;
  }
  return std::wstring();
}

std::wstring CTools::CopyToTempFile(const wchar_t* source, const wchar_t* target) {
  if (!source || !*source) return std::wstring();
  std::wstring copy = target ? target : L"";
  if (copy.empty()) copy = MakeTempFile(GetFileExtension(GetFileNameFromPath(source).c_str()).c_str());
  if (copy.empty()) return source;
  if (copy == source) return copy;
  return CopyFileW(GetShortPath(source).c_str(), copy.c_str(), FALSE) ? copy : std::wstring(source);
}

