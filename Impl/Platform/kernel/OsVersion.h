// The version of the operating system the program runs on. Here that is the kernel's release:
// "6.1.0-18-amd64" is major 6, minor 1, build 0.
#pragma once

#include "Platform/kernel/WinTypes.h"

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;  // the caller sets it to sizeof(OSVERSIONINFOW)
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;

#define VER_PLATFORM_WIN32_NT 2u

// FALSE with ERROR_INVALID_PARAMETER when the size field is not that of the structure.
BOOL GetVersionExW(LPOSVERSIONINFOW info);
