#include "Common/XmlFile.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

namespace {

const unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Line ends as the parser's own file reader leaves them: CR LF and a lone CR become LF.
std::string NormalizedLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// Bytes that are no UTF-8 read as U+FFFD, line ends as the parser's own file reader leaves them.
void ParseUtf8(TiXmlDocument& document, const std::string& bytes) { ParseUtf8Text(document, NormalizedLines(bytes)); }

// The parser takes a declaration's values as they come, entities read ("u&quot;" is u"), and the
// writer writes them back between quotes as they are: a declaration whose value is no name would
// be written as one nothing reads, and the whole document lost with it.
bool IsPlainValue(const char* value) {
  for (const char* c = value; c && *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '.' && *c != '_' && *c != '-') return false;
  }
  return true;
}

// What is written is UTF-8: such a declaration is written as the one of a UTF-8 document.
void MakeDeclarationsReadable(TiXmlDocument& document) {
  for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    const TiXmlDeclaration* declaration = node->ToDeclaration();
    if (!declaration || (IsPlainValue(declaration->Version()) && IsPlainValue(declaration->Encoding()) &&
                         IsPlainValue(declaration->Standalone()))) {
      continue;
    }
    node = document.ReplaceChild(node, TiXmlDeclaration("1.0", "utf-8", ""));
  }
}

}  // namespace

// A UTF-8 document is read whole and every malformed byte becomes U+FFFD before it is parsed:
// the parser takes a stray lead byte as the start of a sequence and swallows the byte after it, so
// a damaged text would be written back as something that reads differently the next time.
bool LoadXmlDocument(TiXmlDocument& document, const std::wstring& path, bool utf8, bool* byteOrderMark) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  if (byteOrderMark) {
    unsigned char head[3] = {0};
    *byteOrderMark = fread(head, 1, 3, file) == 3 && memcmp(head, kByteOrderMark, 3) == 0;
    rewind(file);
  }
  if (!utf8) {
    const bool loaded = document.LoadFile(file, TIXML_DEFAULT_ENCODING);
    fclose(file);
    return loaded;
  }
  std::string bytes;
  char buffer[8192];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  const bool read = !ferror(file);
  fclose(file);
  if (!read) return false;
  ParseUtf8(document, bytes);
  return !document.Error();
}

bool SaveXmlDocument(TiXmlDocument& document, const std::wstring& path, bool byteOrderMark) {
  const std::wstring staging = path + L".new";
  FILE* file = _wfopen(staging.c_str(), L"wb");
  if (!file) return false;
  bool written = !byteOrderMark || fwrite(kByteOrderMark, 1, 3, file) == 3;
  MakeDeclarationsReadable(document);
  written = document.SaveFile(file) && written;
  written = fclose(file) == 0 && written;
  if (written && MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(staging.c_str());
  return false;
}

bool ParseUtf8Text(TiXmlDocument& document, const std::string& text) {
  document.Clear();
  document.Parse(Platform::WideToUtf8(Platform::Utf8ToWide(text)).c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !document.Error();
}

// Read as a UTF-8 file is read, so that a download kept for it reads back as it was judged.
bool IsXmlDocumentText(const char* text, size_t length) {
  TiXmlDocument document;
  ParseUtf8(document, std::string(text, length));
  return !document.Error() && document.RootElement();
}
