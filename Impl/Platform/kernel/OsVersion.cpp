#include "Platform/kernel/OsVersion.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>

#include "Platform/kernel/LastError.h"

namespace {

// The leading decimal number of `text`, and where it ends; 0 without digits.
DWORD Number(const char*& text) {
  char* end = nullptr;
  const unsigned long value = strtoul(text, &end, 10);
  if (end == text) return 0;
  text = end;
  return static_cast<DWORD>(value);
}

// The next of the release's dotted numbers, or 0 once the dotted part has ended.
DWORD NextNumber(const char*& text) {
  if (*text != '.') return 0;
  ++text;
  return Number(text);
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  utsname names;
  if (uname(&names) != 0) {
    Platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  *info = OSVERSIONINFOW{};
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  const char* release = names.release;
  info->dwMajorVersion = Number(release);
  info->dwMinorVersion = NextNumber(release);
  info->dwBuildNumber = NextNumber(release);
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}
