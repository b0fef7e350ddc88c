#include "Tessel/ui/framework/NVMessageParser.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/ibpp/Ibpp.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/ui/framework/HTMLHelper.h"

using htmlayout::dom::element;

namespace {

// Four codes start with six tabs: the send box's emoticon menu inserts them so.
const wchar_t kFaceList[] =
    L":),:-D,:p,:@,:S,:-|,:(,:~,:*,8-),\t\t\t\t\t\t:|,8o|,:'(,|-),*-),:-#,:O,:<,:$,;@,\t\t\t\t\t\t:Z,;O,:8,:D,:Q,"
    L":T,;P,;D,;d,;g,\t\t\t\t\t\t:?,:!,:L,:-S,/hua1/,/star/,/caid/,/yeah/,/xin/,/meig/,\t\t\t\t\t\t/hua2/,/zan/,"
    L"/tishi/";

// Rendered items of each kind are numbered across the process.
int g_imageCount = 1;
int g_voiceCount = 1;
int g_weikeCount = 1;
int g_fileCount = 1;

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  const size_t n = std::wcslen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  }
  return true;
}

std::wstring Attr(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return value ? Platform::Utf8ToWide(value) : std::wstring();
}

std::wstring Numbered(const wchar_t* format, int& counter) {
  wchar_t name[32];
  std::swprintf(name, 32, format, counter++);
  return name;
}

std::wstring LocalTime(__time64_t time, const wchar_t* format) {
  struct tm local {};
  if (_localtime64_s(&local, &time) != 0) return std::wstring();
  wchar_t text[64];
  return std::wcsftime(text, 64, format, &local) ? text : std::wstring();
}

element Div(const char* cls, const wchar_t* text = nullptr) {
  element div = element::create("div", text);
  if (cls) div.set_attribute("class", Platform::Utf8ToWide(cls).c_str());
  return div;
}

element LtrDiv(const char* cls, const wchar_t* text = nullptr) {
  element div = Div(cls, text);
  div.set_attribute("dir", L"ltr");
  return div;
}

// The window text colour of the standard scheme.
const COLORREF kWindowText = 0x000000;

// Used where a text comes without its own header: [font] <key>, else the built-in format.
CHARFORMATW DefaultFormat(const wchar_t* key, LONG height, COLORREF colour) {
  CHARFORMATW format{};
  std::wstring rest;
  if (ParseFontHeader(GetAppConfig()->GetString(L"font", key), format, rest)) return format;
  format = CHARFORMATW{};
  format.cbSize = sizeof(CHARFORMATW);
  format.dwMask = 0xF8000001;
  format.yHeight = height;
  format.crTextColor = colour;
  format.bCharSet = 134;
  format.bPitchAndFamily = 2;
  std::wcsncpy(format.szFaceName, L"宋体", 31);
  return format;
}

// The shown name of a file: long names keep 16 characters and their extension.
std::wstring ShortFileName(const std::wstring& name) {
  if (name.size() <= 16) return name;
  return name.substr(0, 16) + L"...." + GetFileExtension(name.c_str());
}

// The remark name of a stored friend, else the friend's full name; empty for anyone else and
// while no database is open.
std::wstring StoredFriendName(int friendId) {
  DB::tFriend row;
  row.friend_id = friendId;
  try {
    if (friendId != 0 && LocalDB::Instance().Find(row)) return row.nickname.empty() ? row.fullname : row.nickname;
  } catch (const IBPP::Exception&) {
  }
  return std::wstring();
}

// A picture file of the user's own data folder (links and ".." resolved first).
bool IsOwnPictureFile(const std::wstring& path) {
  namespace fs = std::filesystem;
  if (!CTools::IsImageFile(path.c_str()) || GetFileLength(path.c_str()) == 0) return false;
  std::error_code error;
  const fs::path file = fs::weakly_canonical(fs::path(path), error);
  if (error) return false;
  const fs::path folder = fs::weakly_canonical(fs::path(GetUserDataFolder(Tessel::Instance()->GetUserId())), error);
  if (error) return false;
  const std::wstring inside = file.wstring();
  const std::wstring root = folder.wstring();
  return inside.size() > root.size() && inside.compare(0, root.size(), root) == 0 &&
         (root.back() == L'/' || inside[root.size()] == L'/');
}

}  // namespace

const std::vector<std::wstring>& NVMessageParser::FaceCodes() {
  static const std::vector<std::wstring> codes = [] {
    std::vector<std::wstring> list;
    std::wstring all = kFaceList;
    for (size_t start = 0;;) {
      const size_t comma = all.find(L',', start);
      list.push_back(all.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
    return list;
  }();
  return codes;
}

NVMessageParser::NVMessageParser() : faces_(FaceCodes()) {}

element NVMessageParser::BuildMessageItem(int fromId, const std::wstring& fromName, const std::wstring& avatar,
                                          const std::wstring& body, __time64_t time) {
  element item = element::create("option");
  if (!item) return item;
  item.set_attribute("member_id", std::to_wstring(fromId).c_str());
  const bool own = fromId == Tessel::Instance()->GetUserId();
  element content = Div("content");
  if (own) content.set_attribute("dir", L"rtl");
  element picture = Div("avatar");
  const bool hasAvatar = !avatar.empty() && GetFileLength(avatar.c_str()) > 0;
  const std::wstring shown = hasAvatar ? avatar : L"user_logo.png";
  picture.set_attribute("style", (L"background-image:" + htmlayout::CssUrl(shown)).c_str());
  content.append(picture);
  // Only the user's own messages may show files of this computer.
  ownMessage_ = own;
  RenderBody(body, content);
  ownMessage_ = false;
  item.append(content);

  std::wstring name = fromName;
  if (name.empty() && own) name = Tessel::Instance()->GetFullname();
  if (name.empty() && !own) {
    name = StoredFriendName(fromId);
  }
  element head = Div("head");
  if (own) head.set_attribute("dir", L"rtl");
  head.append(LtrDiv("name", name.c_str()));
  head.append(LtrDiv("date", LocalTime(time, L"%y-%m-%d %H:%M:%S").c_str()));
  item.append(head);
  return item;
}

element NVMessageParser::BuildNoticeItem(const std::wstring& text, __time64_t time) {
  element item = element::create("option");
  if (!item) return item;
  element content = Div("content");
  // Printed by the XML library, so a "<" or "&" of the text stays in the notice.
  TiXmlElement info("info");
  info.InsertEndChild(TiXmlText(Platform::WideToUtf8(LocalTime(time, L"%H:%M:%S") + L" | " + text).c_str()));
  RenderBody(Platform::Utf8ToWide(CTools::XmlToString(info)), content);
  item.append(content);
  return item;
}

void NVMessageParser::RenderBody(const std::wstring& whole, element& parent) {
  // Up to the first NUL, as the XML reader and everything that stores a body read it.
  const std::wstring body = whole.substr(0, whole.find(L'\0'));
  TiXmlDocument document;
  document.Parse(Platform::WideToUtf8(body).c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  // A peer's plain text is shown whole: only the send box's texts begin with a font header.
  if (!root) return RenderText(CTools::CreateGuidString(), body, false, parent);
  std::string kind = root->Value();
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::wstring text = Platform::Utf8ToWide(CTools::ElementText(*root));
  if (kind == "text") {
    if (!text.empty()) RenderText(Attr(*root, "id"), text, true, parent);
    return;
  }
  if (kind == "info" || kind == "alert") {
    if (!text.empty()) RenderNotice(Platform::Utf8ToWide(kind), text, parent);
    return;
  }
  const std::wstring id = Attr(*root, "id");
  const std::wstring url = Attr(*root, "url");
  const std::wstring md5 = Attr(*root, "md5");
  const bool zip = StartsWithNoCase(Attr(*root, "zip"), L"true") && Attr(*root, "zip").size() == 4;
  element item = Div(nullptr);
  element tag = LtrDiv("tag");
  if (kind == "image") {
    const std::wstring name = Numbered(L"image_%d", g_imageCount);
    for (auto& a : std::vector<std::pair<const char*, std::wstring>>{
             {"id", id}, {"name", name}, {"uuid", id}, {"type", L"image"}, {"file_type", L"jpg"},
             {"class", L"message"}, {"url", Replaced(url, L"small", L"origin")}, {"md5", md5},
             {"file_name", id + L".jpg"}})
      item.set_attribute(a.first, a.second.c_str());
    element image = LtrDiv("image");
    if (ownMessage_ || IsWebAddress(url))
      image.set_attribute("style", (L"background-image:" + htmlayout::CssUrl(Replaced(url, L"origin", L"small"))).c_str());
    image.set_attribute("title", GetLanguageTable().GetText(L"MSG_OPEN_IMAGE").c_str());
    tag.append(image);
    item.append(tag);
  } else if (kind == "voice") {
    const std::wstring duration = Attr(*root, "duration");
    const std::wstring name = Numbered(L"voice_%d", g_voiceCount);
    for (auto& a : std::vector<std::pair<const char*, std::wstring>>{
             {"id", id}, {"name", name}, {"class", L"message"}, {"uuid", id}, {"type", L"voice"},
             {"file_type", L"mp3"}, {"url", url}, {"duration", duration}, {"md5", md5},
             {"file_name", id + L".mp3"}})
      item.set_attribute(a.first, a.second.c_str());
    element image = LtrDiv("image");
    image.set_attribute("title", GetLanguageTable().GetText(L"MSG_OPEN_VOICE").c_str());
    tag.append(image);
    tag.append(LtrDiv("title", (duration + L"\"").c_str()));
    item.append(tag);
  } else if (kind == "wxr") {
    const std::wstring title = Attr(*root, "title");
    const std::wstring duration = Attr(*root, "duration");
    const std::wstring share = GetAppConfig()->GetString(L"im", L"share");
    const std::wstring name = Numbered(L"weike_%d", g_weikeCount);
    for (auto& a : std::vector<std::pair<const char*, std::wstring>>{
             {"id", id}, {"name", name}, {"class", L"message"}, {"uuid", Attr(*root, "uuid")}, {"type", L"weike"},
             {"file_type", L"wxr"}, {"title", title}, {"url", share.empty() ? url : share + Attr(*root, "uuid")},
             {"md5", md5}, {"duration", duration}, {"file_name", id + L".wxr"}})
      item.set_attribute(a.first, a.second.c_str());
    element image = LtrDiv("image");
    const std::wstring cover = Attr(*root, "coverurl");
    if (ownMessage_ || IsWebAddress(cover))
      image.set_attribute("style", (L"background-image:" + htmlayout::CssUrl(cover)).c_str());
    image.set_attribute("title", GetLanguageTable().GetText(L"MSG_OPEN_WEIKE").c_str());
    tag.append(image);
    if (!title.empty()) tag.append(LtrDiv("title", (title + L"(" + duration + L"\")").c_str()));
    item.append(tag);
  } else if (kind == "file") {
    const std::wstring fileName = Attr(*root, "name");
    const unsigned long size = std::strtoul(Platform::WideToUtf8(Attr(*root, "size")).c_str(), nullptr, 10);
    const std::wstring name = Numbered(L"file_%d", g_fileCount);
    for (auto& a : std::vector<std::pair<const char*, std::wstring>>{
             {"id", id}, {"name", name}, {"class", L"message"}, {"uuid", id}, {"type", L"file"},
             {"file_type", GetFileExtension(fileName.c_str())}, {"url", url}, {"zip", zip ? L"true" : L"false"},
             {"file_name", fileName}, {"md5", md5}, {"proc", L"100"}})
      item.set_attribute(a.first, a.second.c_str());
    element icon = element::create("img");
    icon.set_attribute("class", L"shell-icon");
    icon.set_attribute("filename", fileName.c_str());
    icon.set_attribute("title", GetLanguageTable().GetText(L"MSG_OPEN_FILE").c_str());
    icon.set_attribute("dir", L"ltr");
    tag.append(icon);
    const std::wstring shown = ShortFileName(fileName) + L" (" + CTools::FormatFileSize(static_cast<DWORD>(size)) + L")";
    element title = LtrDiv("title", shown.c_str());
    title.set_attribute("title", fileName.c_str());
    tag.append(title);
    item.append(tag);
    element loading = Div("loading");
    loading.append(Div("icon"));
    loading.append(Div("text"));
    item.append(loading);
  } else {
    return;  // friend requests and unknown kinds show nothing
  }
  parent.append(item);
}

void NVMessageParser::RenderText(const std::wstring& id, const std::wstring& text, bool header, element& parent) {
  element message = Div("message");
  message.set_attribute("uuid", id.c_str());
  message.set_attribute("type", L"message");
  CHARFORMATW format{};
  std::wstring rest = text;
  if (!header || !ParseFontHeader(text, format, rest)) format = DefaultFormat(L"f_message", 200, kWindowText);
  element block = LtrDiv("text");
  std::wstring css;
  if (FormatFontCss(format, css)) block.set_attribute("style", css.c_str());
  RenderTokens(rest, block);
  message.append(block);
  parent.append(message);
}

void NVMessageParser::RenderNotice(const std::wstring& kind, const std::wstring& text, element& parent) {
  element notice = LtrDiv("notify");
  notice.set_attribute("type", kind.c_str());
  CHARFORMATW format{};
  std::wstring rest;
  if (!ParseFontHeader(text, format, rest)) format = DefaultFormat(L"f_notify", 180, 0x666666);
  std::wstring css;
  if (FormatFontCss(format, css)) notice.set_attribute("style", css.c_str());
  RenderTokens(rest, notice);
  parent.append(notice);
}

void NVMessageParser::RenderTokens(const std::wstring& text, element& parent) {
  for (size_t pos = 0; pos < text.size();) pos += AppendToken(text.substr(pos), parent);
}

int NVMessageParser::FaceAt(const std::wstring& rest) const {
  for (size_t k = 0; k < faces_.size(); ++k) {
    if (rest.compare(0, faces_[k].size(), faces_[k]) == 0) return static_cast<int>(k) + 1;
  }
  return 0;
}

size_t NVMessageParser::NextMarkup(const std::wstring& rest, bool links, bool math) const {
  size_t first = std::wstring::npos;
  for (const std::wstring& code : faces_) first = std::min(first, rest.find(code));
  first = std::min(first, rest.find(L"<br>"));
  if (links) {
    for (const wchar_t* prefix : {L"http://", L"ftp://", L"file://", L"www."}) first = std::min(first, rest.find(prefix));
  }
  if (math) first = std::min(first, rest.find(L"<m:math>"));
  return first;
}

// The characters the token took; never 0, so every text ends.
size_t NVMessageParser::AppendToken(const std::wstring& rest, element& parent) {
  if (const int face = FaceAt(rest)) {
    element img = element::create("img");
    img.set_attribute("src", (L"face_" + std::to_wstring(face) + L".png").c_str());
    parent.append(img);
    return faces_[face - 1].size();
  }
  const size_t n = rest.size();
  if (n >= 5 && StartsWithNoCase(rest, L"<br>")) {
    parent.append(element::create("br"));
    return 4;
  }
  const bool www = n >= 5 && StartsWithNoCase(rest, L"www.");
  const bool link = www || (n >= 7 && StartsWithNoCase(rest, L"ftp://")) || (n >= 8 && StartsWithNoCase(rest, L"http://"));
  const bool local = n >= 8 && StartsWithNoCase(rest, L"file://");
  if (link || local) {
    const size_t length = std::min({n, rest.find(L' '), NextMarkup(rest, false, true)});
    const std::wstring token = rest.substr(0, length);
    if (link) {
      element a = element::create("a", token.c_str());
      a.set_attribute("target", L"_blank");
      a.set_attribute("type", L"link");
      a.set_attribute("href", (www ? L"http://" + token : token).c_str());
      parent.append(a);
    } else {
      const std::wstring path = token.substr(7);
      element picture = element::create("div");
      if (ownMessage_ && IsOwnPictureFile(path)) {
        picture.set_attribute("class", L"image");
        picture.set_attribute("style", (L"foreground-image:" + htmlayout::CssUrl(GetShortPath(path.c_str()))).c_str());
      }
      parent.append(picture);
    }
    return std::max<size_t>(length, 1);
  }
  const bool math = n >= 18 && rest.find(L"</m:math>") != std::wstring::npos;
  if (math && StartsWithNoCase(rest, L"<m:math>")) {
    const size_t length = rest.find(L"</m:math>") + 9;
    element formula = element::create("div", rest.substr(0, length).c_str());
    formula.set_attribute("type", L"math");
    parent.append(formula);
    return length;
  }
  // Markup that cannot be taken here (a bare "www." at the end) is text like any other.
  size_t length = std::min(n, NextMarkup(rest, true, math));
  if (length == 0) length = 1 + std::min(n - 1, NextMarkup(rest.substr(1), true, math));
  element text = element::create("text", rest.substr(0, length).c_str());
  text.set_attribute("dir", L"ltr");
  parent.append(text);
  return length;
}

bool FormatFontCss(const CHARFORMATW& format, std::wstring& css) {
  wchar_t piece[96];
  // The face name may come from a peer's text: a CSS string, so that it cannot add declarations.
  if (format.dwMask & CFM_FACE) css += L"font-family:" + htmlayout::CssString(format.szFaceName) + L";";
  if (format.dwMask & CFM_SIZE) {
    std::swprintf(piece, 96, L"font-size:%dpt;", format.yHeight / 20);
    css += piece;
  }
  if ((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD)) css += L"font-weight:bold;";
  if (format.dwMask & CFM_COLOR) {
    std::swprintf(piece, 96, L"color:#%02x%02x%02x;", format.crTextColor & 0xFF, (format.crTextColor >> 8) & 0xFF,
                  (format.crTextColor >> 16) & 0xFF);
    css += piece;
  }
  if ((format.dwMask & CFM_UNDERLINE) && (format.dwEffects & CFE_UNDERLINE)) css += L"text-decoration:underline;";
  if ((format.dwMask & CFM_ITALIC) && (format.dwEffects & CFE_ITALIC)) css += L"font-style:italic;";
  return !css.empty();
}
