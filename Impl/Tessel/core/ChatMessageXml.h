// The body of every chat, group and meeting message: a small XML document whose root names its
// kind ("text", "image", "voice", "wxr", "file", "addfriend", "info", "alert"). A text body holds
// its text in a CDATA section, usually behind the send box's font header
// "#S|mask|effects|height|offset|colour|charset|pitch|face|#E|".
#pragma once

#include <string>

#include "Platform/user/RichEdit.h"

// Reads the font header of a text into `format` and gives the text behind it, without trailing
// line ends, blanks and tabs. False when the header is missing or cut short: the fields read so
// far are kept and `rest` is the whole text.
bool ParseFontHeader(const std::wstring& text, CHARFORMATW& format, std::wstring& rest);

// Classifies a body before it is stored: `kind` is the root's name and `id` its "id" attribute
// (empty when absent). A text body is normalised to "<text><![CDATA[text]]></text>" with its font
// header (read into `format`) and attributes dropped; a text without a header keeps an empty
// format. Picture, voice, micro-lecture, file and friend-request bodies stay as they are. A body
// that is not XML is taken as plain text ("text", the whole body as the text, `id` untouched).
// False for an empty text and for a root of any other kind: such a body is not stored.
bool ParseChatMessageXml(const std::wstring& body, CHARFORMATW& format, std::wstring& normalised,
                         std::wstring& kind, std::wstring& id);

// The body's message id (its root's "id"); empty when it has none or is not a body.
std::wstring ChatMessageId(const std::wstring& body);
