#include "Updrift/TargetPath.h"

#include <cwctype>
#include <filesystem>

namespace Updrift {

namespace {

namespace fs = std::filesystem;

bool HasControl(const std::wstring& text) {
  for (wchar_t c : text) {
    if (std::iswcntrl(static_cast<wint_t>(c))) return true;
  }
  return false;
}

// The entry's folder with "/" separators and a trailing one (empty for the installation folder
// itself); false when it is not a relative folder below it.
bool RelativeFolder(std::wstring folder, std::wstring& relative) {
  for (wchar_t& c : folder) {
    if (c == L'\\') c = L'/';
  }
  if (HasControl(folder) || folder.find(L':') != std::wstring::npos) return false;
  if (!folder.empty() && folder[0] == L'/') return false;
  relative.clear();
  for (size_t at = 0; at < folder.size();) {
    size_t end = folder.find(L'/', at);
    if (end == std::wstring::npos) end = folder.size();
    const std::wstring part = folder.substr(at, end - at);
    if (part == L"..") return false;
    if (!part.empty() && part != L".") relative += part + L"/";
    at = end + 1;
  }
  return true;
}

}  // namespace

bool IsPlainName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L".." || HasControl(name)) return false;
  return name.find_first_of(L"/\\") == std::wstring::npos;
}

bool TargetPath(const std::wstring& installFolder, const std::wstring& folder, const std::wstring& name,
                std::wstring& target) {
  std::wstring relative;
  if (installFolder.empty() || !IsPlainName(name) || !RelativeFolder(folder, relative)) return false;
  const fs::path base = fs::path(installFolder).lexically_normal();
  const fs::path full = (base / relative / name).lexically_normal();
  const fs::path inside = full.lexically_relative(base);
  if (inside.empty() || *inside.begin() == L"..") return false;
  target = full.wstring();
  return true;
}

}  // namespace Updrift
