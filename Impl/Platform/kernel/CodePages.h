// Text conversions. Wide text is wchar_t (UTF-32 here); "ANSI" is UTF-8 (code page 0 = 65001);
// UTF-16 is what wire formats and length limits count, a character outside the BMP as two units.
// Invalid input becomes U+FFFD, never a failure.
#pragma once

#include <string>
#include <string_view>

#include "Platform/kernel/WinTypes.h"

#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

// As on Windows: a length of -1 means NUL-terminated (the NUL is converted and counted); a
// destination size of 0 asks for the size needed. Returns the units written, 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest, int destChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR dest, int destBytes,
                        LPCSTR defaultChar, BOOL* usedDefault);

namespace Platform {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::u16string WideToUtf16(const std::wstring& text);
std::wstring Utf16ToWide(const std::u16string& text);
// Number of UTF-16 code units the text takes.
size_t Utf16Length(std::wstring_view text);
// The bulk forms that wire formats use, on little-endian UTF-16 bytes at any alignment: `out`
// has room for Utf16Length units (2 bytes each); the decoded text replaces `out`'s, which is
// sized once.
void WideToUtf16Bytes(const wchar_t* text, size_t chars, void* out);
// The leading characters up to the first that takes two units, one unit each into `out` (room
// for `chars` units); returns how many. A writer that does not know the length yet converts
// these into the least room the text can take and counts only the rest.
size_t WideToUtf16BytesBeforePair(const wchar_t* text, size_t chars, void* out);
void Utf16BytesToWide(const void* bytes, size_t units, std::wstring& out);

}  // namespace Platform
