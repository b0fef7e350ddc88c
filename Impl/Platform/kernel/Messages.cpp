#include "Platform/kernel/Messages.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace {

// Numbers of the services and the print system, which no errno value stands behind.
struct OwnText {
  DWORD code;
  const wchar_t* text;
};
const OwnText kOwnTexts[] = {
    {1056, L"The service is running already."},
    {1060, L"No service of that name is installed."},
    {1062, L"The service is not running."},
    {1460, L"The operation timed out."},
    {1722, L"The print system does not answer."},
    {1796, L"The port is not known."},
    {1797, L"The printer driver is not known."},
    {1801, L"The printer name is not valid."},
    {1802, L"The printer exists already."},
    {3000, L"The print monitor is not known."},
    {3001, L"The printer driver is in use."},
    {3006, L"The print monitor is installed already."},
    {3008, L"The print monitor is in use."},
};

std::wstring TextOf(DWORD code, bool* found) {
  *found = true;
  for (const OwnText& own : kOwnTexts) {
    if (own.code == code) return own.text;
  }
  const int err = Platform::ErrnoFromError(code);
  *found = code == ERROR_SUCCESS || err != 0;
  char text[256];
  return *found ? Platform::Utf8ToWide(strerror_r(err, text, sizeof text)) : std::wstring();
}

}  // namespace

// The texts are the C library's for the errno value behind the number, through the one errno
// table, and our own for the numbers without one.
DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, va_list*) {
  bool found = false;
  const std::wstring text = TextOf(messageId, &found);
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !found) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const std::wstring message = text + L"\r\n";
  if (!buffer || message.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(buffer, message.c_str(), message.size() + 1);
  return static_cast<DWORD>(message.size());
}
