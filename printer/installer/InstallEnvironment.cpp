#include "printer/installer/InstallEnvironment.h"

#include <utility>
#include <vector>

#include "Common/TextUtil.h"

namespace {

// The path with "." and ".." taken out and separators made one '/', a final one kept.
std::wstring Normalised(const std::wstring& path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring part = path.substr(start, end - start);
    if (part == L"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::wstring out;
  for (const std::wstring& part : parts) out += L"/" + part;
  return out + L"/";
}

}  // namespace

std::wstring ReplaceMacros(const std::wstring& text, const TInstallEnvironment& e, bool source) {
  const std::vector<std::pair<const wchar_t*, std::wstring>> macros =
      source ? std::vector<std::pair<const wchar_t*, std::wstring>>{{L"%PATH%", e.installerFolder},
                                                                   {L"%ARCH%", e.architecture},
                                                                   {L"%VER%", e.versionText}}
             : std::vector<std::pair<const wchar_t*, std::wstring>>{{L"%SYSTEM%", e.systemFolder},
                                                                   {L"%DRIVER%", e.driverFolder},
                                                                   {L"%WINDOWS%", e.windowsFolder},
                                                                   {L"%DOCUMENTS%", e.documentsFolder},
                                                                   {L"%APPDATA%", e.appDataFolder}};
  std::wstring out = text;
  for (const auto& macro : macros) ReplaceAll(out, macro.first, macro.second);
  return out;
}

bool IsPlainFileName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos;
}

bool IsInstallTarget(const std::wstring& folder, const TInstallEnvironment& e) {
  if (folder.empty() || (folder[0] != L'/' && folder[0] != L'\\')) return false;
  const std::wstring target = Normalised(folder);
  for (const std::wstring& root : {e.driverFolder, e.systemFolder, e.appDataFolder}) {
    if (root.empty()) continue;
    const std::wstring allowed = Normalised(root);
    if (target.compare(0, allowed.size(), allowed) == 0) return true;
  }
  return false;
}
