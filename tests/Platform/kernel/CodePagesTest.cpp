#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/kernel/Kernel.h"

namespace {

TEST(KernelCodePages, Utf16RoundTripCountsNonBmpCharacterAsTwoUnits) {
  const std::wstring text = L"A\u4e2d\U0001F600z";  // a letter, a CJK character, an emoji, a letter
  std::u16string utf16 = Platform::WideToUtf16(text);
  ASSERT_EQ(utf16.size(), 5u);
  EXPECT_EQ(utf16[2], 0xD83D);
  EXPECT_EQ(utf16[3], 0xDE00);
  EXPECT_EQ(Platform::Utf16Length(text), 5u);
  EXPECT_EQ(Platform::Utf16ToWide(utf16), text);
}

TEST(KernelCodePages, AnsiIsUtf8AndSizesAreAskedWithZero) {
  const std::wstring text = L"\u4f60\u597d, world";
  int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(bytes, 3 + 3 + 7 + 1);  // NUL counted when the length is -1
  std::string narrow(bytes, '\0');
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), bytes, nullptr, nullptr), bytes);
  EXPECT_EQ(narrow.c_str(), Platform::WideToUtf8(text));

  wchar_t back[32];
  int chars = MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, back, 32);
  EXPECT_EQ(chars, static_cast<int>(text.size() + 1));
  EXPECT_EQ(std::wstring(back), text);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, back, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(KernelCodePages, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {"a\xff" "b", L"a\uFFFDb"},
      {"\xe4\xb8", L"\uFFFD\uFFFD"},            // cut sequence
      {"\xc0\xaf", L"\uFFFD\uFFFD"},            // overlong form
      {"\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::Utf8ToWide(c.bytes), c.wide);
  EXPECT_EQ(Platform::Utf16ToWide(u"\xD800x"), L"\uFFFDx");  // lone surrogate
}

// Long texts go in blocks of thirty-two, sixteen or eight; whatever needs two units or a
// replacement may sit anywhere in a block or in the characters after the last one, and the bytes
// on the wire need no alignment.
TEST(KernelCodePages, BulkUtf16BytesAgreeWithTheTextAtEveryPosition) {
  const struct {
    wchar_t special;
    size_t units;  // that it takes
    bool valid;
  } specials[] = {
      {L'\U0001F600', 2, true},
      {static_cast<wchar_t>(0xD800), 1, false},
      {static_cast<wchar_t>(0xDFFF), 1, false},
      {static_cast<wchar_t>(0x110000), 1, false},
      {L'\uFFFF', 1, true},
  };
  const size_t length = 32 + 32 + 16 + 8 + 5;
  for (const auto& s : specials) {
    for (size_t at = 0; at < length; ++at) {
      std::wstring text(length, L'\u4e2d');
      text[at] = s.special;
      ASSERT_EQ(Platform::Utf16Length(text), length - 1 + s.units);
      const std::u16string units = Platform::WideToUtf16(text);
      std::vector<unsigned char> wire(1 + 2 * units.size());
      Platform::WideToUtf16Bytes(text.data(), text.size(), wire.data() + 1);
      std::wstring back;
      Platform::Utf16BytesToWide(wire.data() + 1, units.size(), back);
      std::wstring expected = text;
      if (!s.valid) expected[at] = L'\uFFFD';
      EXPECT_EQ(back, expected) << "special " << static_cast<long>(s.special) << " at " << at;
      EXPECT_EQ(Platform::Utf16ToWide(units), expected);
      // The writer that does not know the length yet stops before a pair, and only there.
      std::vector<unsigned char> single(1 + 2 * text.size());
      const size_t before = Platform::WideToUtf16BytesBeforePair(text.data(), text.size(), single.data() + 1);
      EXPECT_EQ(s.units == 2 ? at : text.size(), before) << at;
      EXPECT_EQ(0, std::memcmp(single.data() + 1, wire.data() + 1, 2 * before)) << at;
    }
  }
}

}  // namespace
