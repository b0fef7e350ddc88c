// XML documents read from and written to files by wide path. Writing goes to a temporary file
// that replaces the old one, so a failed write never leaves half a document; the file is the
// user's alone.
#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

// `utf8`: parse as UTF-8; otherwise the declaration or a byte-order mark names the encoding.
// `byteOrderMark` (when given) tells whether the file began with the UTF-8 byte-order mark.
bool LoadXmlDocument(TiXmlDocument& document, const std::wstring& path, bool utf8, bool* byteOrderMark = nullptr);
bool SaveXmlDocument(TiXmlDocument& document, const std::wstring& path, bool byteOrderMark = false);
// Whether a downloaded text is a UTF-8 XML document with a root element.
bool IsXmlDocumentText(const char* text, size_t length);
// Parses a UTF-8 text of any origin, each byte that is no UTF-8 read as U+FFFD first: the parser
// takes a stray lead byte for the start of a sequence and reads the bytes after it, even beyond
// the text's end. False when it is no XML.
bool ParseUtf8Text(TiXmlDocument& document, const std::string& text);
