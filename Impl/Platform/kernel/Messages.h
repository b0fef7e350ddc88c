// Message texts of the system's error numbers.
#pragma once

#include <cstdarg>

#include "Platform/kernel/WinTypes.h"

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define ERROR_MR_MID_NOT_FOUND 317u

// FORMAT_MESSAGE_FROM_SYSTEM only: the text of error `messageId` (any language), ending in "\r\n"
// as the system's texts do, written into `buffer` of `size` characters. Returns the characters
// written without the terminator; 0 with ERROR_MR_MID_NOT_FOUND for a number without a text,
// ERROR_INSUFFICIENT_BUFFER when it does not fit.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments);
