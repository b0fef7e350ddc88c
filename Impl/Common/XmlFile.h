// XML documents read from and written to files by wide path. Writing goes to a temporary file
// that replaces the old one, so a failed write never leaves half a document; the file is the
// user's alone.
#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

// Every XML text the programs read stays within these: a larger one, or one nesting elements
// deeper, is refused before the parser sees it (its recursion would run past the stack's end on
// a deep enough document). `why`, when given, tells which limit it broke.
constexpr size_t kXmlLargestBytes = 16u << 20;
constexpr int kXmlDeepestNesting = 256;
bool XmlWithinLimits(const char* text, size_t length, std::string* why = nullptr);
// Parses a text within the limits, as UTF-8 or (`declaredEncoding`) as its declaration or a
// byte-order mark says; a text beyond them leaves the document in error.
void ParseXmlText(TiXmlDocument& document, const std::string& text, bool declaredEncoding = false);

// `utf8`: parse as UTF-8; otherwise the declaration or a byte-order mark names the encoding.
// `byteOrderMark` (when given) tells whether the file began with the UTF-8 byte-order mark, `why`
// (when given) why a file that could be read was refused.
bool LoadXmlDocument(TiXmlDocument& document, const std::wstring& path, bool utf8, bool* byteOrderMark = nullptr,
                     std::string* why = nullptr);
bool SaveXmlDocument(TiXmlDocument& document, const std::wstring& path, bool byteOrderMark = false);
// Whether a downloaded text is a UTF-8 XML document with a root element.
bool IsXmlDocumentText(const char* text, size_t length);
// Whether the file reads as a UTF-8 XML document with a root element.
bool IsUsableXmlFile(const std::wstring& path);
// Moves a file that does not read out of the way, as "<path>.bad-YYYYMMDD-HHMMSS" (never over
// another such file), so it is kept as it was; the new name, empty when it could not be moved.
std::wstring KeepAsideBadFile(const std::wstring& path);
// Parses a UTF-8 text of any origin, each byte that is no UTF-8 read as U+FFFD first: the parser
// takes a stray lead byte for the start of a sequence and reads the bytes after it, even beyond
// the text's end. False when it is no XML.
bool ParseUtf8Text(TiXmlDocument& document, const std::string& text);
