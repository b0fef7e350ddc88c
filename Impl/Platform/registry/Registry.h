// The registry: a per-user and a per-machine hive, each kept in a file of its own. Key paths and
// value names are compared without case. Text values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are wide
// characters in memory, so their sizes count bytes of wchar_t, terminator included as the caller
// passes it.
#pragma once

#include <string>

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/WinTypes.h"

typedef HKEY* PHKEY;
typedef DWORD REGSAM;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u


// Each returns ERROR_SUCCESS or a Windows error number: 2 for a missing key or value, 5 when the
// handle lacks the access or the hive's file cannot be written, 6 for a bad handle, 234 when the
// caller's buffer is too small (the size needed is then in *dataSize).
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES attributes, PHKEY result, LPDWORD disposition);
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
LONG RegCloseKey(HKEY key);

namespace Platform {

// The per-user hive: <application data>/tessel/registry/user.reg (XDG_CONFIG_HOME or ~/.config).
std::wstring UserHivePath();
// The folder of the per-machine hive machine.reg, with a trailing '/': the folder set here, else
// TESSEL_MACHINE_HIVE_DIR, else /var/lib/tessel/registry/. Empty restores the default.
void SetMachineHiveFolder(const std::wstring& folder);
std::wstring MachineHiveFolder();

}  // namespace Platform
