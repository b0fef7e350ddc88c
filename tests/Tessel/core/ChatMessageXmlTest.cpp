// The chat body reader that decides what the message table stores.
#include <gtest/gtest.h>

#include <string>

#include "Tessel/core/ChatMessageXml.h"

namespace {

struct Parsed {
  bool ok;
  CHARFORMATW format;
  std::wstring body, kind, id;
};

Parsed Parse(const std::wstring& xml) {
  Parsed p{};
  p.id = L"untouched";
  p.ok = ParseChatMessageXml(xml, p.format, p.body, p.kind, p.id);
  return p;
}

TEST(MessageQueriesChatBody, TextBodyDropsItsFontHeaderAttributesAndTrailingLineEnd) {
  const Parsed p = Parse(L"<text id=\"1\" from=\"Ann\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E|hi \r\n]]></text>");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(L"text", p.kind);
  EXPECT_EQ(L"1", p.id);
  EXPECT_EQ(L"<text><![CDATA[hi]]></text>", p.body);
  EXPECT_EQ(std::wstring(L"Arial"), p.format.szFaceName);
}

TEST(MessageQueriesChatBody, FontHeaderNumbersAreReadInOrder) {
  CHARFORMATW f{};
  std::wstring rest;
  // The send box writes the mask with "%d": 0xF8000001 arrives negative.
  ASSERT_TRUE(ParseFontHeader(L"#S|-134217727|3|200|5|6710886|134|2|\x5B8B\x4F53|#E|two words", f, rest));
  EXPECT_EQ(0xF8000001u, f.dwMask);
  EXPECT_EQ(3u, f.dwEffects);
  EXPECT_EQ(200, f.yHeight);
  EXPECT_EQ(5, f.yOffset);
  EXPECT_EQ(0x666666u, f.crTextColor);
  EXPECT_EQ(134, f.bCharSet);
  EXPECT_EQ(2, f.bPitchAndFamily);
  EXPECT_EQ(std::wstring(L"\x5B8B\x4F53"), f.szFaceName);
  EXPECT_EQ(sizeof(CHARFORMATW), f.cbSize);
  EXPECT_EQ(L"two words", rest);
}

TEST(MessageQueriesChatBody, FontHeaderCutShortKeepsWhatWasRead) {
  CHARFORMATW f{};
  std::wstring rest;
  EXPECT_FALSE(ParseFontHeader(L"#S|7|1|240|#E", f, rest));
  EXPECT_EQ(7u, f.dwMask);
  EXPECT_EQ(1u, f.dwEffects);
  EXPECT_EQ(240, f.yHeight);
  EXPECT_EQ(0, f.yOffset);
  EXPECT_EQ(L"#S|7|1|240|#E", rest);

  const std::wstring longFace(40, L'f');
  ASSERT_TRUE(ParseFontHeader(L"#S|0|0|0|0|0|0|0|" + longFace + L"|#E|x", f, rest));
  EXPECT_EQ(std::wstring(31, L'f'), f.szFaceName);
}

TEST(MessageQueriesChatBody, TextWithoutFontHeaderIsStoredWithAnEmptyFormat) {
  const Parsed p = Parse(L"<text id=\"7\"><![CDATA[from another client]]></text>");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(L"text", p.kind);
  EXPECT_EQ(L"7", p.id);
  EXPECT_EQ(L"<text><![CDATA[from another client]]></text>", p.body);
  EXPECT_EQ(0u, p.format.dwMask);
  EXPECT_EQ(std::wstring(), p.format.szFaceName);
}

TEST(MessageQueriesChatBody, KindsStoredAsTheyCameAndKindsRefused) {
  const struct {
    std::wstring xml;
    bool ok;
    std::wstring kind;
  } cases[] = {
      {L"<image id=\"i\" url=\"http://x/small.jpg\" from=\"A\" name=\"a.jpg\" md5=\"m\" type=\"jpg\" size=\"3\" "
       L"zip=\"false\"/>",
       true, L"image"},
      {L"<voice id=\"v\" url=\"u\" duration=\"4\"/>", true, L"voice"},
      {L"<wxr id=\"w\" url=\"u\"/>", true, L"wxr"},
      {L"<file id=\"f\" url=\"u\" name=\"n.doc\" zip=\"true\"/>", true, L"file"},
      {L"<AddFriend id=\"a\"><from>3</from></AddFriend>", true, L"AddFriend"},
      {L"<info>only shown</info>", false, L""},
      {L"<alert>only shown</alert>", false, L""},
      {L"<text id=\"e\"></text>", false, L""},
      // Nothing to store: the reader of the stored text would refuse an empty one.
      {L"", false, L""},
      {L"<text id=\"h\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E| \r\n]]></text>", false, L""},
      {L"<unknown id=\"u\"/>", false, L""},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.xml);
    EXPECT_EQ(c.ok, p.ok) << p.kind;
    if (!c.ok) continue;
    EXPECT_EQ(c.kind, p.kind);
    EXPECT_EQ(c.xml, p.body);
  }
}

TEST(MessageQueriesChatBody, BodyThatIsNotXmlIsStoredWholeAsText) {
  const std::wstring cases[] = {
      L"a plain <text",
      L"1 & 2",
      // A text whose own "]]>" ended its CDATA section early.
      L"<text id=\"9\"><![CDATA[a]]>b]]></text>",
  };
  for (const std::wstring& body : cases) {
    const Parsed p = Parse(body);
    ASSERT_TRUE(p.ok) << body;
    EXPECT_EQ(L"text", p.kind);
    if (body.find(L"]]>") == std::wstring::npos) {
      EXPECT_EQ(L"<text><![CDATA[" + body + L"]]></text>", p.body);
    }
    EXPECT_EQ(L"untouched", p.id);
    // What is stored reads back as the same text.
    const Parsed again = Parse(p.body);
    ASSERT_TRUE(again.ok) << p.body;
    EXPECT_EQ(p.body, again.body);
  }
}

// Words of a text that read as a font header stay its words when the stored text is read again.
TEST(MessageQueriesChatBody, TextThatLooksLikeAFontHeaderIsStoredSoThatItReadsBackWhole) {
  const std::wstring lookalike = L"a|#S|1|2|3|4|5|6|7|f|#E|tail";
  const std::wstring cases[] = {lookalike, L"<text id=\"4\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E|" + lookalike + L"]]></text>"};
  for (const std::wstring& body : cases) {
    const Parsed p = Parse(body);
    ASSERT_TRUE(p.ok) << p.body;
    const Parsed again = Parse(p.body);
    ASSERT_TRUE(again.ok) << p.body;
    EXPECT_EQ(p.body, again.body);
    EXPECT_EQ(again.body, L"<text><![CDATA[#S|0|0|0|0|0|0|0||#E|" + lookalike + L"]]></text>");
  }
}

TEST(MessageQueriesChatBody, ATextInSeveralCDataSectionsIsReadWhole) {
  const Parsed p = Parse(L"<text id=\"3\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E|a]]]]><![CDATA[>b]]></text>");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(L"3", p.id);
  EXPECT_EQ(L"<text><![CDATA[a]]]]><![CDATA[>b]]></text>", p.body);
  EXPECT_EQ(std::wstring(L"Arial"), p.format.szFaceName);
}

}  // namespace
