#include "Platform/registry/Registry.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/registry/Autostart.h"
#include "Platform/registry/Hive.h"

namespace Platform {
namespace {

std::mutex g_settingLock;
std::wstring g_machineFolder;

std::wstring WithSlash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  return folder;
}

Hive& UserHive() {
  // Programs expect the Run key of every user, for their start at log-on.
  static Hive* hive = new Hive(UserHivePath, {L"Software", L"Software\\Microsoft", L"Software\\Microsoft\\Windows",
                                              L"Software\\Microsoft\\Windows\\CurrentVersion",
                                              L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"});
  return *hive;
}

Hive& MachineHive() {
  static Hive* hive = new Hive([] { return MachineHiveFolder() + L"machine.reg"; }, {L"Software"});
  return *hive;
}

class KeyObject : public KernelObject {
 public:
  KeyObject(Hive& hive, std::wstring path, REGSAM access) : hive_(hive), path_(std::move(path)), access_(access) {}
  Hive& hive() const { return hive_; }
  const std::wstring& path() const { return path_; }
  bool Allows(REGSAM right) const { return (access_ & right) == right; }

 private:
  Hive& hive_;
  std::wstring path_;
  REGSAM access_;
};

// The open key behind a handle; the predefined roots are always open with every right.
std::shared_ptr<KeyObject> LookupKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return std::make_shared<KeyObject>(UserHive(), L"", KEY_ALL_ACCESS);
  if (key == HKEY_LOCAL_MACHINE) return std::make_shared<KeyObject>(MachineHive(), L"", KEY_ALL_ACCESS);
  return LookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
}

// The parent's path joined with a sub-key; empty components and outer backslashes are dropped.
std::wstring JoinPath(const std::wstring& parent, LPCWSTR subKey) {
  std::wstring path = parent;
  std::wstring part;
  for (const wchar_t* p = subKey ? subKey : L"";; ++p) {
    if (*p && *p != L'\\') {
      part += *p;
      continue;
    }
    if (!part.empty()) path += (path.empty() ? L"" : L"\\") + part;
    part.clear();
    if (!*p) break;
  }
  return path;
}

// The desktop starts a program at log-on from its autostart entry, so the per-user Run key's
// values are kept as entries too.
bool IsRunKey(const KeyObject& key) { return &key.hive() == &UserHive() && IsRunKeyPath(key.path()); }

std::wstring TextOf(const RegValue& value) {
  std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) memcpy(&text[0], value.data.data(), text.size() * sizeof(wchar_t));
  return text.substr(0, text.find(L'\0'));
}

LONG OpenResult(Hive& hive, std::wstring path, REGSAM access, PHKEY result) {
  *result = reinterpret_cast<HKEY>(RegisterHandle(std::make_shared<KeyObject>(hive, std::move(path), access)));
  return ERROR_SUCCESS;
}

}  // namespace

std::wstring UserHivePath() {
  wchar_t folder[MAX_PATH];
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return std::wstring(folder) + L"/tessel/registry/user.reg";
  }
  GetTempPathW(MAX_PATH, folder);  // no home folder: the hive lives as long as the temporary folder
  return std::wstring(folder) + L"tessel/registry/user.reg";
}

void SetMachineHiveFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> guard(g_settingLock);
  g_machineFolder = WithSlash(folder);
}

std::wstring MachineHiveFolder() {
  {
    std::lock_guard<std::mutex> guard(g_settingLock);
    if (!g_machineFolder.empty()) return g_machineFolder;
  }
  std::string env = GetEnv("TESSEL_MACHINE_HIVE_DIR");
  if (!env.empty()) return WithSlash(Utf8ToWide(env));
  return L"/var/lib/tessel/registry/";
}

}  // namespace Platform

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  auto parent = Platform::LookupKey(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  std::wstring path = Platform::JoinPath(parent->path(), subKey);
  if (!parent->hive().KeyExists(path)) return ERROR_FILE_NOT_FOUND;
  return Platform::OpenResult(parent->hive(), std::move(path), access, result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  auto parent = Platform::LookupKey(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  std::wstring path = Platform::JoinPath(parent->path(), subKey);
  if (!parent->hive().KeyExists(path) && !parent->Allows(KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  bool created = false;
  LONG status = parent->hive().CreateKey(path, &created);
  if (status != ERROR_SUCCESS) return status;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return Platform::OpenResult(parent->hive(), std::move(path), access, result);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  auto open = Platform::LookupKey(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!open->Allows(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  Platform::RegValue value;
  LONG status = open->hive().GetValue(open->path(), valueName ? valueName : L"", &value);
  if (status != ERROR_SUCCESS) return status;
  if (type) *type = value.type;
  if (!dataSize) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(value.data.size());
  const DWORD room = *dataSize;
  *dataSize = needed;
  if (!data) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  if (needed) memcpy(data, value.data.data(), needed);
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  auto open = Platform::LookupKey(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!open->Allows(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if ((dataSize && !data) || (Platform::IsRegTextType(type) && dataSize % sizeof(wchar_t))) {
    return ERROR_INVALID_PARAMETER;
  }
  Platform::RegValue value;
  value.name = valueName ? valueName : L"";
  value.type = type;
  value.data.assign(data, data + dataSize);
  LONG status = open->hive().SetValue(open->path(), value);
  if (status != ERROR_SUCCESS || !Platform::IsRunKey(*open) || !Platform::IsRegTextType(type)) return status;
  return Platform::WriteAutostartEntry(value.name, Platform::TextOf(value)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  auto open = Platform::LookupKey(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!open->Allows(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const std::wstring name = valueName ? valueName : L"";
  LONG status = open->hive().DeleteValue(open->path(), name);
  if (status == ERROR_SUCCESS && Platform::IsRunKey(*open)) Platform::RemoveAutostartEntry(name);
  return status;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  if (!Platform::LookupKey(key)) return ERROR_INVALID_HANDLE;
  return CloseHandle(reinterpret_cast<HANDLE>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
