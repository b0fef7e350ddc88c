// Turns chat message bodies (ChatMessageXml.h) into the elements of a conversation list: message
// items with avatar, name and date, notices, and the body itself: text with emoticons, line
// breaks, links, local pictures and math, or a picture, voice, micro-lecture or file item. Items
// are built detached; the caller inserts them. Other users' messages show pictures from web
// addresses only; a local picture shows only in the user's own message, from the user's data
// folder.
#pragma once

#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/user/RichEdit.h"

class NVMessageParser {
 public:
  NVMessageParser();

  // The emoticon codes in table order: code k (from 1) is shown as "face_k.png".
  static const std::vector<std::wstring>& FaceCodes();

  // An "option" item of the sender's message; the own user's item reads right to left.
  htmlayout::dom::element BuildMessageItem(int fromId, const std::wstring& fromName, const std::wstring& avatar,
                                           const std::wstring& body, __time64_t time);
  // An "option" item of a notice, stamped with the time of day.
  htmlayout::dom::element BuildNoticeItem(const std::wstring& text, __time64_t time);
  // The body's elements appended to `parent`; a body that is not XML is shown as a text.
  void RenderBody(const std::wstring& body, htmlayout::dom::element& parent);

 private:
  // `header`: the text may begin with the send box's font header.
  void RenderText(const std::wstring& id, const std::wstring& text, bool header, htmlayout::dom::element& parent);
  void RenderNotice(const std::wstring& kind, const std::wstring& text, htmlayout::dom::element& parent);
  // One element per token of the text.
  void RenderTokens(const std::wstring& text, htmlayout::dom::element& parent);
  size_t AppendToken(const std::wstring& rest, htmlayout::dom::element& parent);
  // The number of the emoticon the text starts with, 0 for none.
  int FaceAt(const std::wstring& rest) const;
  // The first position of a code, a line break, a link or (when `math`) a formula; npos for none.
  size_t NextMarkup(const std::wstring& rest, bool links, bool math) const;

  const std::vector<std::wstring>& faces_;
  // While the body of a message of the user's own is rendered: only then may local files show.
  bool ownMessage_ = false;
};

// The CSS text of a character format; false when it says nothing.
bool FormatFontCss(const CHARFORMATW& format, std::wstring& css);
