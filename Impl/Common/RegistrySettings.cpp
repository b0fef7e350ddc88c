#include "Common/RegistrySettings.h"

#include <cwchar>
#include <string>

#include "Common/SysSection.h"
#include "Platform/registry/Registry.h"

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const int kReadChars = 130;  // 129 characters and the terminator

CSysSection g_keyLock;
std::wstring g_appKey;

std::wstring AppKey() {
  CAutoLock guard(&g_keyLock);
  return g_appKey;
}

int SetText(HKEY key, const wchar_t* valueName, const std::wstring& text) {
  return RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Opens `path` of the current user with `access`, runs `operation` on it and closes it.
template <class Operation>
int WithKey(const std::wstring& path, REGSAM access, bool create, Operation operation) {
  HKEY key = nullptr;
  LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                         nullptr, &key, nullptr)
                       : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
  if (status != ERROR_SUCCESS) return 0;
  int result = operation(key);
  RegCloseKey(key);
  return result;
}

}  // namespace

void SetRegistryAppKey(const wchar_t* name) {
  CAutoLock guard(&g_keyLock);
  g_appKey = std::wstring(L"Software\\") + (name ? name : L"Kivo3");
}

int WriteRegistryString(const wchar_t* valueName, const wchar_t* text) {
  if (!valueName || !text) return 0;
  return WithKey(AppKey(), KEY_WRITE, true, [&](HKEY key) { return SetText(key, valueName, text); });
}

int WriteRegistryInt(const wchar_t* valueName, int value) {
  return WriteRegistryString(valueName, std::to_wstring(value).c_str());
}

int ReadRegistryString(const wchar_t* valueName, wchar_t* buffer) {
  if (!valueName || !buffer) return 0;
  return WithKey(AppKey(), KEY_READ, false, [&](HKEY key) {
    wchar_t text[kReadChars + 1] = {};  // one more than is read: a value without terminator stays terminated
    DWORD size = kReadChars * sizeof(wchar_t);
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS) {
      return 0;
    }
    if (wcslen(text) >= kReadChars) return 0;
    wcscpy(buffer, text);
    return 1;
  });
}

int ReadRegistryInt(const wchar_t* valueName, int* value) {
  wchar_t text[kReadChars];
  if (!value || !ReadRegistryString(valueName, text)) return 0;
  *value = static_cast<int>(wcstol(text, nullptr, 10));
  return 1;
}

int DeleteRegistryValue(const wchar_t* valueName) {
  if (!valueName) return 0;
  return WithKey(AppKey(), KEY_ALL_ACCESS, false,
                 [&](HKEY key) { return RegDeleteValueW(key, valueName) == ERROR_SUCCESS; });
}

int SetAutoRun(const wchar_t* valueName, const wchar_t* commandLine) {
  if (!valueName || !commandLine) return 0;
  std::wstring command = commandLine[0] == L'"' ? commandLine : L"\"" + std::wstring(commandLine) + L"\"";
  return WithKey(kRunKey, KEY_READ | KEY_WRITE, false, [&](HKEY key) { return SetText(key, valueName, command); });
}

int RemoveAutoRun(const wchar_t* valueName) {
  if (!valueName) return 0;
  return WithKey(kRunKey, KEY_READ | KEY_WRITE, false,
                 [&](HKEY key) { return RegDeleteValueW(key, valueName) == ERROR_SUCCESS; });
}
