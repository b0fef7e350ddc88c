#include "Platform/kernel/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Modules.h"

namespace Platform {
namespace {

std::mutex g_moduleLock;
std::wstring g_moduleFolderOverride;

std::string HomeChild(const char* xdgVariable, const char* fallback) {
  std::string value = GetEnv(xdgVariable);
  if (!value.empty()) return value;
  std::string home = GetEnv("HOME");
  if (home.empty()) return std::string();
  return home + "/" + fallback;
}

DWORD CopyOut(const std::wstring& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return static_cast<DWORD>(text.size() + 1);
  if (text.size() + 1 > size) {
    wcsncpy(buffer, text.c_str(), size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  wcscpy(buffer, text.c_str());
  return static_cast<DWORD>(text.size());
}

}  // namespace

std::string GetEnv(const char* name) {
  const char* value = getenv(name);
  return value ? std::string(value) : std::string();
}

namespace {

// The folder and its missing parents, private to the user; empty when it cannot be made.
std::wstring MadeFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return std::wstring();
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0700);
  }
  struct stat st {};
  const int err = stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (err) {
    SetLastErrorFromErrno(err);
    return std::wstring();
  }
  return Utf8ToWide(folder);
}

UINT CopyFolder(const std::wstring& folder, LPWSTR buffer, UINT size) {
  if (folder.empty()) return 0;
  if (!buffer || folder.size() + 1 > size) return static_cast<UINT>(folder.size() + 1);
  wcscpy(buffer, folder.c_str());
  return static_cast<UINT>(folder.size());
}

}  // namespace

std::wstring WindowsFolder() {
  std::string folder = GetEnv("TESSEL_WINDOWS_DIR");
  if (folder.empty()) {
    const std::string data = HomeChild("XDG_DATA_HOME", ".local/share");
    if (data.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return std::wstring();
    }
    folder = data + "/tessel/windows";
  }
  return MadeFolder(folder);
}

std::wstring SystemFolder() {
  std::string folder = GetEnv("TESSEL_SYSTEM_DIR");
  if (folder.empty()) {
    const std::wstring windows = WindowsFolder();
    if (windows.empty()) return std::wstring();
    folder = WideToUtf8(windows) + "/system32";
  }
  return MadeFolder(folder);
}

std::wstring ModulePath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::wstring();
  path[n] = 0;
  std::wstring real = Utf8ToWide(path);
  std::lock_guard<std::mutex> guard(g_moduleLock);
  if (g_moduleFolderOverride.empty()) return real;
  return g_moduleFolderOverride + real.substr(real.rfind(L'/') + 1);
}

std::wstring ModuleFolder() {
  std::wstring path = ModulePath();
  return path.substr(0, path.rfind(L'/') + 1);
}

void SetModuleFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> guard(g_moduleLock);
  g_moduleFolderOverride = folder;
  if (!folder.empty() && folder.back() != L'/') g_moduleFolderOverride += L'/';
}

std::string RuntimeFolder() {
  std::string folder = GetEnv("XDG_RUNTIME_DIR");
  if (folder.empty()) {
    std::string temp = GetEnv("TMPDIR");
    if (temp.empty()) temp = "/tmp";
    folder = temp + "/tessel-runtime-" + std::to_string(getuid());
    // Made when missing (private to the user), or nothing below it could be made.
    mkdir(folder.c_str(), 0700);
  }
  folder += "/tessel";
  // The parent may be shared; our own folder is private to the user.
  mkdir(folder.c_str(), 0700);
  return folder + "/";
}

}  // namespace Platform

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  std::string value;
  switch (folder & 0xff) {
    case CSIDL_PERSONAL:
      value = Platform::HomeChild("XDG_DOCUMENTS_DIR", "Documents");
      break;
    case CSIDL_LOCAL_APPDATA:
      value = Platform::HomeChild("XDG_DATA_HOME", ".local/share");
      break;
    case CSIDL_APPDATA:
      value = Platform::HomeChild("XDG_CONFIG_HOME", ".config");
      break;
    default:
      return E_FAIL;
  }
  if (value.empty()) return E_FAIL;
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  if (folder & CSIDL_FLAG_CREATE) {
    for (size_t i = 1; i <= value.size(); ++i) {
      if (i == value.size() || value[i] == '/') mkdir(value.substr(0, i).c_str(), 0700);
    }
  }
  std::wstring wide = Platform::Utf8ToWide(value);
  if (wide.size() >= MAX_PATH) return E_FAIL;
  wcscpy(path, wide.c_str());
  return S_OK;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  std::string temp = Platform::GetEnv("TMPDIR");
  if (temp.empty()) temp = "/tmp";
  if (temp.back() != '/') temp += '/';
  return Platform::CopyOut(Platform::Utf8ToWide(temp), buffer, size);
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) { return Platform::CopyFolder(Platform::WindowsFolder(), buffer, size); }

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) { return Platform::CopyFolder(Platform::SystemFolder(), buffer, size); }

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::wstring path = module ? Platform::LoadedModulePath(module) : Platform::ModulePath();
  if (path.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return Platform::CopyOut(path, buffer, size);
}
