#include "Tessel/core/ChatMessageXml.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>

#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tools.h"

namespace {

// Bodies that are stored as they came.
const char* const kStoredAsIs[] = {"image", "voice", "wxr", "addfriend", "file"};

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The send box writes every member with "%d", so a mask above 0x7FFFFFFF arrives negative; both
// spellings read back as the same 32 bits. Anything that is not a number reads as 0.
DWORD ReadNumber(const std::wstring& piece) {
  return static_cast<DWORD>(std::wcstoll(piece.c_str(), nullptr, 10));
}

// The seven numbers of the header, in the order it carries them.
void SetNumber(CHARFORMATW& format, int field, DWORD value) {
  switch (field) {
    case 0: format.dwMask = value; break;
    case 1: format.dwEffects = value; break;
    case 2: format.yHeight = static_cast<LONG>(value); break;
    case 3: format.yOffset = static_cast<LONG>(value); break;
    case 4: format.crTextColor = value; break;
    case 5: format.bCharSet = static_cast<BYTE>(value); break;
    default: format.bPitchAndFamily = static_cast<BYTE>(value); break;
  }
}

// The next piece of `text` from `pos` up to the next "|"; false when there is no "|" left.
bool NextPiece(const std::wstring& text, size_t& pos, std::wstring& piece) {
  const size_t bar = text.find(L'|', pos);
  if (bar == std::wstring::npos) return false;
  piece = text.substr(pos, bar - pos);
  pos = bar + 1;
  return true;
}

std::wstring TrimEnd(const std::wstring& text) {
  const size_t end = text.find_last_not_of(L"\r\n \t");
  return end == std::wstring::npos ? std::wstring() : text.substr(0, end + 1);
}

// The parser takes "]]>" outside a CDATA section as text, where XML forbids it: that is a text
// whose own "]]>" closed its CDATA section early, and it is kept whole only as plain text.
bool BreaksCData(const TiXmlElement& root) {
  for (const TiXmlNode* child = root.FirstChild(); child; child = child->NextSibling()) {
    const TiXmlText* text = child->ToText();
    if (text && !text->CDATA() && std::strstr(text->Value(), "]]>")) return true;
  }
  return false;
}

// Printed by the XML library, so a text holding "]]>" stays inside its CDATA sections.
std::wstring TextBody(const std::wstring& text) {
  TiXmlElement element("text");
  CTools::AppendCData(element, Platform::WideToUtf8(text));
  return Platform::Utf8ToWide(CTools::XmlToString(element));
}

}  // namespace

bool ParseFontHeader(const std::wstring& text, CHARFORMATW& format, std::wstring& rest) {
  format = CHARFORMATW{};
  format.cbSize = sizeof(CHARFORMATW);
  rest = text;
  if (text.find(L"#E") == std::wstring::npos || text.find(L"#S") == std::wstring::npos) return false;
  size_t pos = 0;
  std::wstring piece;
  if (!NextPiece(text, pos, piece)) return false;  // whatever precedes the first "|"
  for (int field = 0; field < 7; ++field) {
    if (!NextPiece(text, pos, piece)) return false;
    SetNumber(format, field, ReadNumber(piece));
  }
  if (!NextPiece(text, pos, piece)) return false;
  const size_t faceLength = std::min<size_t>(piece.size(), 31);
  std::wmemcpy(format.szFaceName, piece.c_str(), faceLength);
  format.szFaceName[faceLength] = L'\0';
  if (!NextPiece(text, pos, piece)) return false;  // the closing "#E"
  rest = TrimEnd(text.substr(pos));
  return true;
}

namespace {

// The stored form of a text shown without a header of its own. A text whose own words would read
// as a font header goes behind an empty one, so that a later reading keeps it whole.
std::wstring StoredText(const std::wstring& text) {
  CHARFORMATW format{};
  std::wstring rest;
  return TextBody(ParseFontHeader(text, format, rest) ? L"#S|0|0|0|0|0|0|0||#E|" + text : text);
}

}  // namespace

bool ParseChatMessageXml(const std::wstring& whole, CHARFORMATW& format, std::wstring& normalised,
                         std::wstring& kind, std::wstring& id) {
  // The XML parser reads up to the first NUL, and so does everything that stores the text.
  const std::wstring body = whole.substr(0, whole.find(L'\0'));
  TiXmlDocument document;
  ParseXmlText(document, Platform::WideToUtf8(body));
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root || BreaksCData(*root)) {
    // Not XML: a peer's plain text, kept whole; an empty one is no message (the reader of the
    // stored text would refuse it).
    if (body.empty()) return false;
    kind = L"text";
    normalised = StoredText(body);
    return true;
  }
  const char* attribute = root->Attribute("id");
  id = attribute ? Platform::Utf8ToWide(attribute) : std::wstring();
  const std::wstring name = Platform::Utf8ToWide(root->Value());
  if (SameName(root->Value(), "text")) {
    // A text holding "]]>" comes in several CDATA sections.
    const std::string content = CTools::ElementText(*root);
    if (content.empty()) return false;
    std::wstring rest;
    // A text typed without the send box (another client, a script) has no header: it is stored
    // all the same and shown in the message font.
    if (!ParseFontHeader(Platform::Utf8ToWide(content), format, rest)) {
      format = CHARFORMATW{};
      format.cbSize = sizeof(CHARFORMATW);
    }
    if (rest.empty()) return false;  // a header alone: nothing to show
    kind = L"text";  // as it is stored, whatever the case of the name it came under
    normalised = StoredText(rest);
    return true;
  }
  for (const char* stored : kStoredAsIs) {
    if (!SameName(root->Value(), stored)) continue;
    kind = name;
    normalised = body;
    return true;
  }
  return false;
}

std::wstring ChatMessageId(const std::wstring& body) {
  CHARFORMATW format{};
  std::wstring normalised, kind, id;
  ParseChatMessageXml(body, format, normalised, kind, id);
  return id;
}
