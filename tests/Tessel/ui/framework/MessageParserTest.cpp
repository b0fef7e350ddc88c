#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/htmlayout/Css.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/ui/framework/NVMessageParser.h"
#include "support/TestSupport.h"

using htmlayout::dom::element;

namespace {

// Each element of the rendered text as "tag:text" ("img:face_k.png", "a:text>href").
std::vector<std::wstring> Tokens(const std::wstring& text) {
  NVMessageParser parser;
  element parent = element::create("div");
  parser.RenderBody(L"<text id=\"1\"><![CDATA[" + text + L"]]></text>", parent);
  std::vector<std::wstring> tokens;
  element block = parent.find_first(".message .text");
  for (unsigned i = 0; i < block.children_count(); ++i) {
    element e = block.child(i);
    const std::wstring tag = Platform::Utf8ToWide(e.get_element_type());
    if (tag == L"img") tokens.push_back(L"img:" + e.attribute("src"));
    else if (tag == L"a") tokens.push_back(L"a:" + e.text() + L">" + e.attribute("href"));
    else tokens.push_back(tag + L":" + e.text());
  }
  return tokens;
}

TEST(MessageParser, TextsSplitIntoTokens) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> tokens;
  } cases[] = {
      {L":-D", {L"img:face_2.png"}},
      {L":D;d;D", {L"img:face_24.png", L"img:face_29.png", L"img:face_28.png"}},
      {L"\t\t\t\t\t\t:Z", {L"img:face_21.png"}},
      {L"go www.site.test now", {L"text:go ", L"a:www.site.test>http://www.site.test", L"text: now"}},
      {L"see http://a.test/x:)", {L"text:see ", L"a:http://a.test/x>http://a.test/x", L"img:face_1.png"}},
      {L"a<br>b", {L"text:a", L"br:", L"text:b"}},
      {L"a<BR>b", {L"text:a<BR>b"}},
      {L"<BR>b", {L"br:", L"text:b"}},
      {L"<m:math>x</m:math>!", {L"div:<m:math>x</m:math>"  , L"text:!"}},
      {L"<m:math></m:math>", {L"text:<m:math></m:math>"}},
      {L"end www.", {L"text:end ", L"text:www."}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << Platform::WideToUtf8(c.text);
}

TEST(MessageParser, ItemsOfEachKind) {
  NVMessageParser parser;
  element parent = element::create("div");
  parser.RenderBody(L"<image id=\"P1\" url=\"http://f.test/small/P1.jpg\" md5=\"ab\"/>", parent);
  parser.RenderBody(L"<file id=\"F1\" name=\"abcdefghijklmnopqrstu.docx\" size=\"2048\" zip=\"TRUE\"/>", parent);
  parser.RenderBody(L"<addfriend id=\"A1\"/>", parent);
  parser.RenderBody(L"plain < text", parent);
  // A peer's plain text is no send-box text: what looks like a font header is part of it.
  parser.RenderBody(L"a|#S|b|c|d|e|f|g|h|#E|tail < x", parent);
  ASSERT_EQ(parent.children_count(), 4u);
  element image = parent.child(0);
  EXPECT_EQ(image.attribute("url"), L"http://f.test/origin/P1.jpg");
  EXPECT_EQ(image.attribute("file_name"), L"P1.jpg");
  EXPECT_EQ(image.find_first(".image").attribute("style"), L"background-image:url(\"http://f.test/small/P1.jpg\")");
  EXPECT_EQ(image.attribute("name").rfind(L"image_", 0), 0u);
  element file = parent.child(1);
  EXPECT_EQ(file.attribute("zip"), L"true");
  EXPECT_EQ(file.attribute("file_type"), L"docx");
  EXPECT_EQ(file.find_first(".title").text(), L"abcdefghijklmnop....docx (2.00KB)");
  EXPECT_EQ(parent.child(2).find_first(".text").text(), L"plain < text");
  EXPECT_EQ(parent.child(3).find_first(".text").text(), L"a|#S|b|c|d|e|f|g|h|#E|tail < x");
}

// As the reader of stored bodies takes it: up to the first NUL.
TEST(MessageParser, ABodyEndsAtItsFirstNul) {
  NVMessageParser parser;
  element parent = element::create("div");
  parser.RenderBody(std::wstring(L"<file id=\"f\" siz\0e=\"1\"/> plain", 24), parent);
  EXPECT_EQ(parent.find_first(".message .text").text(), L"<file id=\"f\" siz");
}

TEST(MessageParser, NoticesAndFonts) {
  NVMessageParser parser;
  // Markup characters of a notice are its text.
  element notice = parser.BuildNoticeItem(L"a & b < c", 0);
  EXPECT_EQ(notice.find_first(".notify").attribute("type"), L"info");
  const std::wstring text = notice.find_first(".notify").text();
  EXPECT_EQ(text.substr(text.find(L" | ")), L" | a & b < c");

  CHARFORMATW format{};
  format.dwMask = 0xE0000007;
  format.dwEffects = 5;
  format.yHeight = 240;
  format.crTextColor = 0x0000FF;
  wcscpy(format.szFaceName, L"Arial");
  std::wstring css;
  EXPECT_TRUE(FormatFontCss(format, css));
  EXPECT_EQ(css, L"font-family:\"Arial\";font-size:12pt;font-weight:bold;color:#ff0000;text-decoration:underline;");
}

// The declarations of every style attribute under `e`.
void CollectStyles(const element& e, std::vector<Platform::Html::Declaration>& out) {
  for (const auto& d : Platform::Html::ParseDeclarations(Platform::WideToUtf8(e.attribute("style")))) out.push_back(d);
  for (unsigned i = 0; i < e.children_count(); ++i) CollectStyles(e.child(i), out);
}

// A peer's addresses and font names are values, never more declarations: the styles of its
// message name no picture but the web address it sent.
TEST(MessageParser, APeersAddressesAndFontNamesAddNoDeclarations) {
  struct Case {
    const wchar_t* body;
    const char* property;  // the one declaration that names a picture, if any
    const wchar_t* url;
  } cases[] = {
      {L"<image id=\"P\" url=\"http://a.test/small/x.jpg);foreground-image:url(/etc/p.png\"/>", "background-image",
       L"http://a.test/small/x.jpg);foreground-image:url(/etc/p.png"},
      {L"<wxr id=\"W\" coverurl=\"https://c.test/c.png&quot;);foreground-image:url(&quot;/etc/p.png\"/>",
       "background-image", L"https://c.test/c.png%22);foreground-image:url(%22/etc/p.png"},
      {L"<text id=\"T\"><![CDATA[#S|-134217727|0|200|0|0|134|2|A;foreground-image:url(/e.png)|#E|hi]]></text>",
       nullptr, nullptr},
      // Inside the quoted address a "/*" is no comment that would swallow the rest.
      {L"<image id=\"S\" url=\"http://s.test/small/*.jpg\"/>", "background-image", L"http://s.test/small/*.jpg"},
  };
  for (const Case& c : cases) {
    NVMessageParser parser;
    element parent = element::create("div");
    parser.RenderBody(c.body, parent);
    std::vector<Platform::Html::Declaration> styles;
    CollectStyles(parent, styles);
    std::vector<std::wstring> pictures;
    for (const auto& d : styles) {
      if (d.property.find("image") != std::string::npos) {
        EXPECT_EQ(d.property, c.property) << Platform::WideToUtf8(c.body);
        pictures.push_back(Platform::Html::UrlOf(d.value));
      }
    }
    EXPECT_EQ(pictures, c.url ? std::vector<std::wstring>{c.url} : std::vector<std::wstring>{})
        << Platform::WideToUtf8(c.body);
  }
}

}  // namespace
