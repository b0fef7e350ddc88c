#include "Platform/kernel/CodePages.h"

#include <cstdint>
#include <cstring>

#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalar(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input yields U+FFFD for one byte.
char32_t DecodeUtf8(const unsigned char* s, size_t n, size_t& i) {
  unsigned char b = s[i];
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b > 0xF4 || i + static_cast<size_t>(extra) >= n) {
    ++i;
    return kReplacement;
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cont = s[i + k];
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || !IsScalar(c)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return c;
}

void EncodeUtf8(char32_t c, std::string& out) {
  if (!IsScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::wstring DecodeBytes(const char* text, size_t n) {
  std::wstring out;
  out.reserve(n);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n;) out += static_cast<wchar_t>(DecodeUtf8(s, n, i));
  return out;
}

std::string EncodeWide(const wchar_t* text, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) EncodeUtf8(static_cast<char32_t>(text[i]), out);
  return out;
}

bool KnownCodePage(UINT cp) { return cp == CP_ACP || cp == CP_UTF8 || cp == CP_OEMCP || cp == CP_THREAD_ACP; }

}  // namespace

std::wstring Utf8ToWide(const std::string& text) { return DecodeBytes(text.data(), text.size()); }

std::string WideToUtf8(const std::wstring& text) { return EncodeWide(text.data(), text.size()); }

std::u16string WideToUtf16(const std::wstring& text) {
  std::u16string out(Utf16Length(text), u'\0');
  WideToUtf16Bytes(text.data(), text.size(), &out[0]);
  return out;
}

std::wstring Utf16ToWide(const std::u16string& text) {
  std::wstring out;
  Utf16BytesToWide(text.data(), text.size(), out);
  return out;
}

// Texts go in blocks of kBlock characters where no block member needs a second unit or a
// replacement (the common case, which the compiler turns into vector code), one by one otherwise.
// The cursors are plain locals: byte stores may alias anything, and the compiler would otherwise
// reload them after each one.
constexpr size_t kBlock = 8;

void WideToUtf16Bytes(const wchar_t* text, size_t chars, void* out) {
  unsigned char* to = static_cast<unsigned char*>(out);
  const wchar_t* const end = text + chars;
  while (text != end) {
    if (static_cast<size_t>(end - text) >= kBlock) {
      char32_t widest = 0;
      for (size_t i = 0; i < kBlock; ++i) widest |= static_cast<char32_t>(text[i]);
      if (widest < 0xD800) {
        uint16_t units[kBlock];
        for (size_t i = 0; i < kBlock; ++i) units[i] = static_cast<uint16_t>(text[i]);
        std::memcpy(to, units, sizeof units);  // little-endian, like the wire
        to += sizeof units;
        text += kBlock;
        continue;
      }
    }
    char32_t c = static_cast<char32_t>(*text++);
    if (c >= 0xD800 && !IsScalar(c)) c = kReplacement;
    if (c >= 0x10000) {
      c -= 0x10000;
      const char32_t high = 0xD800 + (c >> 10);
      to[0] = static_cast<unsigned char>(high);
      to[1] = static_cast<unsigned char>(high >> 8);
      to += 2;
      c = 0xDC00 + (c & 0x3FF);
    }
    to[0] = static_cast<unsigned char>(c);
    to[1] = static_cast<unsigned char>(c >> 8);
    to += 2;
  }
}

void Utf16BytesToWide(const void* bytes, size_t units, std::wstring& out) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  const unsigned char* const end = from + 2 * units;
  out.resize(units);  // a pair makes one character: never more characters than units
  wchar_t* const first = &out[0];
  wchar_t* to = first;
  while (from != end) {
    if (static_cast<size_t>(end - from) >= 2 * kBlock) {
      uint16_t block[kBlock];
      std::memcpy(block, from, sizeof block);
      bool plain = true;
      for (size_t i = 0; i < kBlock; ++i) plain &= (block[i] & 0xF800) != 0xD800;
      if (plain) {
        for (size_t i = 0; i < kBlock; ++i) to[i] = static_cast<wchar_t>(block[i]);
        to += kBlock;
        from += sizeof block;
        continue;
      }
    }
    const char32_t u = static_cast<char32_t>(from[0] | (from[1] << 8));
    from += 2;
    if (u < 0xD800 || u > 0xDFFF) {
      *to++ = static_cast<wchar_t>(u);
      continue;
    }
    const char32_t low = from != end ? static_cast<char32_t>(from[0] | (from[1] << 8)) : 0;
    if (u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
      *to++ = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      from += 2;
    } else {
      *to++ = static_cast<wchar_t>(kReplacement);
    }
  }
  out.resize(static_cast<size_t>(to - first));
}

// Branch-free, so that it runs as vector code: a character above the BMP (and below the end of
// Unicode) takes a second unit.
size_t Utf16Length(const std::wstring& text) {
  size_t n = text.size();
  for (wchar_t w : text) n += static_cast<char32_t>(w) - 0x10000u < 0x100000u ? 1 : 0;
  return n;
}

}  // namespace Platform

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceBytes, LPWSTR dest, int destChars) {
  if (!source || !Platform::KnownCodePage(codePage) || destChars < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = sourceBytes < 0 ? strlen(source) + 1 : static_cast<size_t>(sourceBytes);
  std::wstring wide = Platform::DecodeBytes(source, n);
  if (destChars == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(destChars)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(wide.begin(), wide.end(), dest);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceChars, LPSTR dest, int destBytes, LPCSTR,
                        BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!source || !Platform::KnownCodePage(codePage) || destBytes < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = sourceChars < 0 ? wcslen(source) + 1 : static_cast<size_t>(sourceChars);
  std::string bytes = Platform::EncodeWide(source, n);
  if (destBytes == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<size_t>(destBytes)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(dest, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}
