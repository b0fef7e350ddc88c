#include "Platform/kernel/Messages.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

// The texts are the C library's for the errno value behind the number, through the one errno table.
DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, va_list*) {
  const int err = Platform::ErrnoFromError(messageId);
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (messageId != ERROR_SUCCESS && err == 0)) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  char text[256];
  const std::wstring message = Platform::Utf8ToWide(strerror_r(err, text, sizeof text)) + L"\r\n";
  if (!buffer || message.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(buffer, message.c_str(), message.size() + 1);
  return static_cast<DWORD>(message.size());
}
