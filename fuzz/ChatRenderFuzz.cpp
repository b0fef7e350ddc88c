// A peer's chat body as the conversation control renders it. Promises: the style of what is drawn
// sets only the font and picture properties the renderer writes, and every picture it names is a
// web address (a peer's message never shows a file of this computer); a text shows every
// character it holds past its font header, token by token.
#include <tinyxml.h>

#include <algorithm>
#include <cwctype>
#include <set>
#include <string>

#include "FuzzTarget.h"
#include "Platform/htmlayout/Css.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/NVMessageParser.h"

namespace {

using htmlayout::dom::element;

bool IsWebAddress(const std::wstring& url) {
  std::wstring lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
  return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}

void CheckStyles(const element& e) {
  static const std::set<std::string> written = {"background-image", "foreground-image", "font-family", "font-size",
                                                "font-weight",      "color",            "text-decoration",
                                                "font-style"};
  const std::wstring style = e.attribute("style");
  for (const Platform::Html::Declaration& d : Platform::Html::ParseDeclarations(Platform::WideToUtf8(style))) {
    FUZZ_CHECK(written.count(d.property));
    if (d.property.find("image") != std::string::npos) FUZZ_CHECK(IsWebAddress(Platform::Html::UrlOf(d.value)));
  }
  for (unsigned i = 0; i < e.children_count(); ++i) CheckStyles(e.child(i));
}

// The text shown by the tokens of a text block, each as it was typed; false when a token shows
// what it stood for without its text (a local picture: a peer's shows nothing).
bool ShownText(const element& block, std::wstring& shown) {
  const std::vector<std::wstring>& faces = NVMessageParser::FaceCodes();
  for (unsigned i = 0; i < block.children_count(); ++i) {
    const element token = block.child(i);
    const std::string tag = token.get_element_type();
    if (tag == "img") {
      const std::wstring src = token.attribute("src");
      size_t k = 0;
      FUZZ_CHECK(std::swscanf(src.c_str(), L"face_%zu.png", &k) == 1 && k >= 1 && k <= faces.size());
      shown += faces[k - 1];
    } else if (tag == "br") {
      shown += L"<br>";
    } else if (tag == "div" && token.attribute("type") != L"math") {
      return false;
    } else {
      shown += token.text();
    }
  }
  return true;
}

// A line break token starts with "<br>" in any case and shows as one: the comparison takes every
// spelling of it as the lower-case one.
std::wstring LowerBreaks(std::wstring text) {
  for (size_t at = 0; at + 4 <= text.size(); ++at) {
    const bool isBreak = text[at] == L'<' && std::towlower(text[at + 1]) == L'b' &&
                         std::towlower(text[at + 2]) == L'r' && text[at + 3] == L'>';
    if (isBreak) text.replace(at, 4, L"<br>");
  }
  return text;
}

// What the renderer reads as a text to show, with its font header: the text of a "text" body, or
// a body that is no XML.
bool TextOf(const std::wstring& body, std::wstring& text) {
  TiXmlDocument document;
  document.Parse(Platform::WideToUtf8(body).c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) {
    text = body;
    return true;
  }
  std::string kind = root->Value();
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  if (kind != "text") return false;
  CHARFORMATW format{};
  ParseFontHeader(Platform::Utf8ToWide(CTools::ElementText(*root)), format, text);
  return true;
}

}  // namespace

TESSEL_FUZZ_TARGET(ChatRender) {
  const std::wstring body = Platform::Utf8ToWide(Fuzz::Bytes(data, size));
  NVMessageParser parser;
  element parent = element::create("div");
  parser.RenderBody(body, parent);
  CheckStyles(parent);
  std::wstring text;
  if (!TextOf(body.substr(0, body.find(L'\0')), text) || text.empty()) return 0;
  const element block = parent.find_first(".message .text");
  FUZZ_CHECK(block.is_valid());
  std::wstring shown;
  if (ShownText(block, shown)) FUZZ_CHECK(LowerBreaks(shown) == LowerBreaks(text));
  return 0;
}

TESSEL_FUZZ_SEEDS(ChatRender) {
  return {"<text id=\"1\"><![CDATA[#S|-134217727|0|200|0|0|134|2|Arial|#E|hi :) www.a.test<br>x]]></text>",
          "<text id=\"2\"><![CDATA[<m:math>x</m:math> file:///tmp/a.png http://b.test/?q=1 ;d]]></text>",
          "<image id=\"i\" url=\"http://x.test/small/i.jpg\" md5=\"m\"/>",
          "<wxr id=\"w\" uuid=\"u\" title=\"t\" duration=\"3\" coverurl=\"https://c.test/c.png\"/>",
          "<voice id=\"v\" url=\"http://v.test/v.mp3\" duration=\"4\"/>",
          "<file id=\"f\" url=\"u\" name=\"a-long-name-of-a-file.doc\" size=\"1200\" zip=\"true\"/>",
          "<info>a notice</info>",
          "a peer's plain text :( with <br> and |#S|#E|"};
}
