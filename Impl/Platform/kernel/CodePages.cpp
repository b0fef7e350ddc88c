#include "Platform/kernel/CodePages.h"

#include <algorithm>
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

// Texts go in blocks of thirty-two characters (sixteen or eight near the end) where none needs a
// second unit or a replacement (the common case), one by one otherwise. A block is a test of its
// characters and one vector register of units per sixteen; the compiler picks the machine's
// instructions for the vector types, on x86 once for AVX2 (256-bit registers) and once for any
// processor, the loader choosing. The cursors are plain locals: byte stores may alias anything,
// and the compiler would otherwise reload them after each one.
#if defined(__x86_64__) || defined(__i386__)
#define TEXT_BULK __attribute__((target_clones("avx2", "default")))
#else
#define TEXT_BULK
#endif

// The helpers that take and give 32-byte vectors live in this file alone and are inlined into
// each build of the bulk functions, so no call passes such a vector between code of different
// vector widths: the compiler's note on that calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "UTF-16 units are stored from memory as little-endian");

using Chars4 = uint32_t __attribute__((vector_size(16)));
using Units8 = uint16_t __attribute__((vector_size(16)));
using Chars8 = uint32_t __attribute__((vector_size(32)));
using Units16 = uint16_t __attribute__((vector_size(32)));
constexpr size_t kLarge = 32, kMedium = 16, kSmall = 8;

template <class V>
[[gnu::always_inline]] inline V Load(const void* from) {
  V v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <class V>
[[gnu::always_inline]] inline void Store(void* to, const V& v) {
  std::memcpy(to, &v, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline bool AnySet(V v) {
  uint64_t words[sizeof v / 8];
  std::memcpy(words, &v, sizeof v);
  uint64_t any = 0;
  for (uint64_t w : words) any |= w;
  return any != 0;
}

template <class Units>
[[gnu::always_inline]] inline Units Surrogates(Units units) {
  return reinterpret_cast<Units>((units & 0xF800) == 0xD800);
}

// Blocks registers of units (each of Units' width) of characters as units, when each character
// is one unit as it stands (in the BMP and no surrogate); false writes nothing. The units are
// packed first, so one test covers them all.
template <class Chars, class Units, size_t Blocks>
[[gnu::always_inline]] inline bool PlainCharsToUnits(const wchar_t* text, unsigned char* to) {
  constexpr size_t kHalf = sizeof(Chars) / 4;
  Units units[Blocks];
  Chars bits = {};
  Units surrogates = {};
  for (size_t i = 0; i < Blocks; ++i, text += 2 * kHalf) {
    const Chars low = Load<Chars>(text), high = Load<Chars>(text + kHalf);
    // The low halves of the two registers of characters, in order: their units when each fits one.
    if constexpr (sizeof(Units) == 32) {
      units[i] = __builtin_shufflevector(reinterpret_cast<Units>(low), reinterpret_cast<Units>(high), 0, 2, 4, 6, 8,
                                         10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    } else {
      units[i] = __builtin_shufflevector(reinterpret_cast<Units>(low), reinterpret_cast<Units>(high), 0, 2, 4, 6, 8,
                                         10, 12, 14);
    }
    bits |= low | high;
    surrogates |= Surrogates(units[i]);
  }
  if (AnySet((bits >> 16) | reinterpret_cast<Chars>(surrogates))) return false;
  for (const Units& u : units) {
    Store(to, u);
    to += sizeof u;
  }
  return true;
}

// The block of characters at `text` (before `end`) as units, when it is plain; returns its size,
// 0 when the next character goes alone.
[[gnu::always_inline]] inline size_t PlainBlockToUnits(const wchar_t* text, const wchar_t* end, unsigned char* to) {
  const size_t left = static_cast<size_t>(end - text);
  if (left >= kLarge && PlainCharsToUnits<Chars8, Units16, 2>(text, to)) return kLarge;
  if (left >= kMedium && PlainCharsToUnits<Chars8, Units16, 1>(text, to)) return kMedium;
  if (left >= kSmall && PlainCharsToUnits<Chars4, Units8, 1>(text, to)) return kSmall;
  return 0;
}

// N units (8, 16 or 32) as N characters when none is a surrogate; false writes nothing.
template <size_t N>
[[gnu::always_inline]] inline bool PlainUnitsToChars(const unsigned char* from, wchar_t* to) {
  Units8 surrogates = {};
  for (size_t i = 0; i < N / 8; ++i) {
    const Units8 units = Load<Units8>(from + 16 * i);
    surrogates |= Surrogates(units);
  }
  if (AnySet(surrogates)) return false;
  for (size_t i = 0; i < N / 8; ++i, to += 8) Store(to, __builtin_convertvector(Load<Units8>(from + 16 * i), Chars8));
  return true;
}

// The block of units at `from` (before `end`) as characters, when none is a surrogate; returns
// its size, 0 when the next unit goes alone.
[[gnu::always_inline]] inline size_t PlainBlockToChars(const unsigned char* from, const unsigned char* end,
                                                       wchar_t* to) {
  const size_t left = static_cast<size_t>(end - from) / 2;
  if (left >= kLarge && PlainUnitsToChars<kLarge>(from, to)) return kLarge;
  if (left >= kMedium && PlainUnitsToChars<kMedium>(from, to)) return kMedium;
  if (left >= kSmall && PlainUnitsToChars<kSmall>(from, to)) return kSmall;
  return 0;
}

// One character as its one or two units; returns the byte after them.
unsigned char* CharToUnits(char32_t c, unsigned char* to) {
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
  return to + 2;
}

char32_t UnitAt(const unsigned char* at) { return static_cast<char32_t>(at[0] | (at[1] << 8)); }

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// `units` units as characters into `to` (room for as many); a pair makes one character, a lone
// surrogate U+FFFD. Returns the characters written.
[[gnu::always_inline]] inline size_t UnitsToChars(const unsigned char* from, size_t units, wchar_t* to) {
  const unsigned char* const end = from + 2 * units;
  wchar_t* const first = to;
  while (from != end) {
    if (const size_t block = PlainBlockToChars(from, end, to)) {
      from += 2 * block;
      to += block;
      continue;
    }
    const char32_t u = UnitAt(from);
    from += 2;
    if (u < 0xD800 || u > 0xDFFF) {
      *to++ = static_cast<wchar_t>(u);
      continue;
    }
    const char32_t low = from != end ? UnitAt(from) : 0;
    if (IsHighSurrogate(u) && low >= 0xDC00 && low <= 0xDFFF) {
      *to++ = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      from += 2;
    } else {
      *to++ = static_cast<wchar_t>(kReplacement);
    }
  }
  return static_cast<size_t>(to - first);
}

}  // namespace

TEXT_BULK void WideToUtf16Bytes(const wchar_t* text, size_t chars, void* out) {
  unsigned char* to = static_cast<unsigned char*>(out);
  const wchar_t* const end = text + chars;
  while (text != end) {
    if (const size_t block = PlainBlockToUnits(text, end, to)) {
      text += block;
      to += 2 * block;
      continue;
    }
    to = CharToUnits(static_cast<char32_t>(*text++), to);
  }
}

TEXT_BULK size_t WideToUtf16BytesBeforePair(const wchar_t* text, size_t chars, void* out) {
  unsigned char* to = static_cast<unsigned char*>(out);
  const wchar_t* const first = text;
  const wchar_t* const end = text + chars;
  while (text != end) {
    if (const size_t block = PlainBlockToUnits(text, end, to)) {
      text += block;
      to += 2 * block;
      continue;
    }
    if (static_cast<char32_t>(*text) - 0x10000u < 0x100000u) break;
    to = CharToUnits(static_cast<char32_t>(*text++), to);
  }
  return static_cast<size_t>(text - first);
}

// The string is sized once and written in place: decoding into a buffer and appending it, which
// spares the zeros of the sizing, measured slower (the copy costs what the zeros cost).
TEXT_BULK void Utf16BytesToWide(const void* bytes, size_t units, std::wstring& out) {
  out.resize(units);  // a pair makes one character: never more characters than units
  out.resize(UnitsToChars(static_cast<const unsigned char*>(bytes), units, &out[0]));
}

// A character above the BMP (and below the end of Unicode) takes a second unit. Sixteen
// characters are counted at a time in two registers, each lane of the sums taking at most 2^28 of
// them before they are added up.
TEXT_BULK size_t Utf16Length(std::wstring_view text) {
  const wchar_t* at = text.data();
  const wchar_t* const end = at + text.size();
  size_t pairs = 0;
  while (end - at >= 16) {
    const wchar_t* const stop = at + std::min<size_t>((end - at) & ~size_t{15}, size_t{1} << 32);
    Chars8 lanes[2] = {};
    for (; at != stop; at += 16) {
      // Loaded in place: clang refuses a call that returns such a vector in the clone built
      // without AVX, inlined or not.
      Chars8 low, high;
      std::memcpy(&low, at, sizeof low);
      std::memcpy(&high, at + 8, sizeof high);
      lanes[0] -= reinterpret_cast<Chars8>(low - 0x10000 < 0x100000);
      lanes[1] -= reinterpret_cast<Chars8>(high - 0x10000 < 0x100000);
    }
    const Chars8 sum = lanes[0] + lanes[1];
    for (size_t i = 0; i < 8; ++i) pairs += sum[i];
  }
  for (; at != end; ++at) pairs += static_cast<char32_t>(*at) - 0x10000u < 0x100000u ? 1 : 0;
  return text.size() + pairs;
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
