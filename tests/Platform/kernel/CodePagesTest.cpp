#include <gtest/gtest.h>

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

// Long texts go in blocks; whatever needs two units or a replacement may sit anywhere in a block,
// and the bytes on the wire need no alignment.
TEST(KernelCodePages, BulkUtf16BytesAgreeWithTheTextAtEveryPosition) {
  const wchar_t specials[] = {L'\U0001F600', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'\uFFFF'};
  for (wchar_t special : specials) {
    for (size_t at = 0; at < 20; ++at) {
      std::wstring text(20, L'\u4e2d');
      text[at] = special;
      const std::u16string units = Platform::WideToUtf16(text);
      ASSERT_EQ(units.size(), Platform::Utf16Length(text));
      std::vector<unsigned char> wire(1 + 2 * units.size());
      Platform::WideToUtf16Bytes(text.data(), text.size(), wire.data() + 1);
      std::wstring back;
      Platform::Utf16BytesToWide(wire.data() + 1, units.size(), back);
      const bool valid = special == L'\U0001F600' || special == L'\uFFFF';
      std::wstring expected = text;
      if (!valid) expected[at] = L'\uFFFD';
      EXPECT_EQ(back, expected) << "special " << static_cast<long>(special) << " at " << at;
      EXPECT_EQ(Platform::Utf16ToWide(units), expected);
    }
  }
}

}  // namespace
