#include "Platform/office/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <filesystem>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"

namespace Platform {
namespace office {

PrivateFolder::PrivateFolder() {
  wchar_t temp[4096];
  if (GetTempPathW(4096, temp) == 0) return;
  std::string pattern = WideToUtf8(temp) + "tessel-office-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data())) return;
  path_ = Utf8ToWide(pattern) + L"/";
}

PrivateFolder::~PrivateFolder() {
  if (Made()) RemoveTree(path_);
}

std::wstring PrivateFolder::NewFolder(const std::wstring& name) {
  if (!Made()) return std::wstring();
  const std::wstring folder = path_ + name + L"-" + std::to_wstring(++made_) + L"/";
  return mkdir(WideToUtf8(folder).c_str(), 0700) == 0 ? folder : std::wstring();
}

std::wstring PrivateFolder::CopyIn(const std::wstring& source, const std::wstring& name) {
  if (!Made()) return std::wstring();
  const std::wstring copy = path_ + name;
  return CopyFileW(source.c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

std::wstring PlainExtension(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
  std::wstring extension = path.substr(dot + 1);
  if (extension.empty() || extension.size() > 8) return std::wstring();
  for (wchar_t& c : extension) {
    if (c > 0x7F || !iswalnum(c)) return std::wstring();
    c = static_cast<wchar_t>(towlower(c));
  }
  return extension;
}

bool PlaceCopy(const std::wstring& from, const std::wstring& to, bool replace) {
  if (replace) return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
  // The copy is made beside the target under a name of its own, then linked into place, which
  // refuses an existing file at once.
  static std::atomic<int> staged{0};
  const std::wstring staging = to + L".place-" + std::to_wstring(getpid()) + L"-" + std::to_wstring(++staged);
  if (!CopyFileW(from.c_str(), staging.c_str(), TRUE)) return false;
  const bool placed = MoveFileExW(staging.c_str(), to.c_str(), 0) != FALSE;
  if (!placed) DeleteFileW(staging.c_str());
  return placed;
}

std::wstring AbsolutePath(const std::wstring& path) {
  if (path.empty() || path[0] == L'/') return path;
  char* folder = getcwd(nullptr, 0);
  const std::wstring base = folder ? Utf8ToWide(folder) : std::wstring(L"/");
  free(folder);
  return base + (base.back() == L'/' ? L"" : L"/") + path;
}

bool HasContent(const std::wstring& path) {
  struct stat st;
  return stat(WideToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

void RemoveTree(const std::wstring& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(WideToUtf8(folder), ignored);
}

}  // namespace office
}  // namespace Platform
