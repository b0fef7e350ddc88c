// Known folders, the program's own path and the per-user runtime folder.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

typedef LONG HRESULT;
#define S_OK 0
#define S_FALSE 1
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define SUCCEEDED(hr) ((hr) >= 0)
#define FAILED(hr) ((hr) < 0)

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

// Documents = XDG_DOCUMENTS_DIR or $HOME/Documents; local application data = XDG_DATA_HOME or
// $HOME/.local/share; application data = XDG_CONFIG_HOME or $HOME/.config. No trailing separator.
// E_FAIL when the folder cannot be told (no HOME).
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
// TMPDIR or /tmp, with a trailing separator; returns its length.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// Full path of the program (module null) or of a library loaded with LoadLibraryW.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// The Windows folder and the system folder, without a trailing separator, made when missing:
// TESSEL_WINDOWS_DIR, else <local application data>/tessel/windows; TESSEL_SYSTEM_DIR, else
// <Windows folder>/system32. Both return the characters copied, or, when the buffer is too small,
// the size needed with its terminator (nothing copied); 0 with the last error set when the folder
// cannot be told or made.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);

namespace Platform {

// The program's folder with a trailing '/'.
std::wstring ModuleFolder();
// Makes ModuleFolder() answer `folder` (a host that runs code for another program folder, such
// as a test of the client's start-up); empty restores the real one.
void SetModuleFolder(const std::wstring& folder);
std::wstring ModulePath();

// XDG_RUNTIME_DIR, or a private folder under the temporary folder (mode 0700); trailing '/'.
// Endpoints and named objects of the user live here.
std::string RuntimeFolder();

// Value of an environment variable, empty when unset.
std::string GetEnv(const char* name);

// The folders of GetWindowsDirectoryW and GetSystemDirectoryW; empty when they cannot be told.
std::wstring WindowsFolder();
std::wstring SystemFolder();

}  // namespace Platform
