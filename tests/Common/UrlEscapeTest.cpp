#include <gtest/gtest.h>

#include "Common/UrlEscape.h"

namespace {

TEST(EncodingsUrl, EncodeAndDecode) {
  struct Case {
    const wchar_t* text;
    const wchar_t* escaped;
  } cases[] = {
      {L"a b&c", L"a+b%26c"},
      {L"x.y", L"x%2Ey"},
      {L"-_~", L"%2D%5F%7E"},
      {L"é", L"%C3%A9"},
      {L"AZaz09", L"AZaz09"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlEncode(c.text), c.escaped) << c.text;
    EXPECT_EQ(UrlDecode(c.escaped), c.text) << c.escaped;
  }
  struct Decode {
    const wchar_t* escaped;
    const wchar_t* text;
  } decodes[] = {{L"100%", L"100"}, {L"%zz1", L"zz1"}, {L"%4a", L"J"}, {L"%4", L"4"}, {L"a+%2b", L"a +"}};
  for (const Decode& d : decodes) EXPECT_EQ(UrlDecode(d.escaped), d.text) << d.escaped;
  EXPECT_EQ(HexDigitUpper(10), 'A');
  EXPECT_EQ(HexDigitUpper(3), '3');
}

}  // namespace
