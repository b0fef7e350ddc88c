#include "Common/Paths.h"

#include "Common/TextUtil.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"

const wchar_t kProductFolder[] = L"Quarne";

namespace {

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

}  // namespace

std::wstring GetModulePath() {
  wchar_t path[MAX_PATH] = {0};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return length ? std::wstring(path) : std::wstring();
}

std::wstring GetModuleDirectory() {
  const std::wstring path = GetModulePath();
  const size_t slash = LastSeparator(path);
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring GetModuleFileTitle() { return GetFileNameFromPath(GetModulePath().c_str()); }

std::wstring GetModuleTitle() {
  const std::wstring title = GetModuleFileTitle();
  return title.substr(0, title.rfind(L'.'));
}

std::wstring GetFileNameFromPath(const wchar_t* path) {
  if (!path) return std::wstring();
  const std::wstring text(path);
  const size_t slash = LastSeparator(text);
  return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

std::wstring GetParentFolder(const wchar_t* path) {
  if (!path) return std::wstring();
  const std::wstring text(path);
  const size_t slash = LastSeparator(text);
  if (slash == std::wstring::npos || slash == 0) return std::wstring();
  return text.substr(0, slash);
}

std::wstring RenamedFolder(const std::wstring& folder, const std::wstring& from, const std::wstring& to) {
  std::wstring path = folder;
  while (!path.empty() && (path.back() == L'/' || path.back() == L'\\')) path.pop_back();
  const size_t separator = LastSeparator(path);
  const size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  return path.substr(0, nameStart) + Replaced(path.substr(nameStart), from, to) + L"/";
}

std::wstring GetFileExtension(const wchar_t* path) {
  if (!path) return std::wstring();
  const std::wstring text(path);
  const size_t dot = text.rfind(L'.');
  return dot == std::wstring::npos ? text : text.substr(dot + 1);
}

std::wstring GetShortPath(const wchar_t* path) {
  if (!path) return std::wstring();
  wchar_t shortPath[MAX_PATH];
  DWORD length = GetShortPathNameW(path, shortPath, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(shortPath, length) : std::wstring(path);
}

int FileExists(const wchar_t* path) {
  return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

DWORD GetFileLength(const wchar_t* path) {
  if (!path || !*path) return 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return data.nFileSizeLow;
}

int CreateFolderPath(const wchar_t* folder) {
  if (!folder || !*folder) return 0;
  std::wstring text(folder);
  while (text.size() > 1 && (text.back() == L'/' || text.back() == L'\\')) text.pop_back();
  const DWORD attributes = GetFileAttributesW(text.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
  if (CreateDirectoryW(text.c_str(), nullptr)) return 1;
  const size_t slash = LastSeparator(text);
  if (slash == std::wstring::npos || slash == 0) return 0;
  if (!CreateFolderPath(text.substr(0, slash).c_str())) return 0;
  return CreateDirectoryW(text.c_str(), nullptr) ? 1 : 0;
}

int DeleteFolderContents(const wchar_t* folder, const wchar_t* prefix, int removeFolder) {
  if (!folder) return 0;
  const std::wstring base(folder);
  const std::wstring pattern = base + (prefix ? prefix : L"") + L"*.*";
  if (pattern.size() < MAX_PATH) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &data)) {
      const std::wstring name = data.cFileName;
      if (name.empty() || name == L"." || name == L"..") continue;
      const std::wstring path = base + name;
      const DWORD attributes = data.dwFileAttributes;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        DeleteFolderContents((path + L"/").c_str(), prefix, removeFolder);
      else
        DeleteFileW(path.c_str());
    }
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
  }
  if (!removeFolder) return 1;
  return RemoveDirectoryW(base.c_str()) ? 1 : 0;
}
