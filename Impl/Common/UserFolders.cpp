#include <cwchar>

#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Folders.h"

namespace {

// The known folder without a trailing separator, empty when the system has none.
std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
  return path;
}

std::wstring WithSub(std::wstring folder, const wchar_t* sub) {
  if (sub && *sub) folder.append(sub).append(L"/");
  return folder;
}

std::wstring Made(const std::wstring& folder) {
  CreateFolderPath(folder.c_str());
  return GetShortPath(folder.c_str());
}

}  // namespace

std::wstring GetDocumentsFolder(const wchar_t* sub, const wchar_t* product) {
  const std::wstring documents = KnownFolder(CSIDL_PERSONAL);
  if (documents.empty()) return std::wstring();
  return Made(WithSub(documents + L"/" + (product ? product : L"") + L"/", sub));
}

std::wstring GetUserDataFolder(int userId, const wchar_t* sub, const wchar_t* product) {
  const std::wstring documents = KnownFolder(CSIDL_PERSONAL);
  if (documents.empty()) return std::wstring();
  const std::wstring folder = documents + L"/" + (product ? product : L"") + L"/" + std::to_wstring(userId) + L"/";
  return Made(WithSub(folder, sub));
}

std::wstring GetTempFolder(const wchar_t* sub) {
  const std::wstring local = KnownFolder(CSIDL_LOCAL_APPDATA);
  if (local.empty()) return GetDocumentsFolder(nullptr, L"Temp");
  return Made(WithSub(local + L"/Temp/", sub));
}

std::wstring MakeTempFilePath(const wchar_t* sub, const wchar_t* prefix) {
  const DWORD tick = GetTickCount();
  const std::wstring folder = GetTempFolder(sub);
  if (folder.empty()) return std::wstring();
  wchar_t name[32];
  swprintf(name, 32, L"%08x.tmp", tick);
  return folder + (prefix ? prefix : L"") + name;
}
