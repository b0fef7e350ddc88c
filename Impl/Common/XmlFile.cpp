#include "Common/XmlFile.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/CrtTime.h"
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

// Past `from`, the end of the first `closing` of `text`; `length` when there is none.
size_t PastClosing(const char* text, size_t length, size_t from, const char* closing) {
  const size_t n = std::strlen(closing);
  for (size_t i = from; i + n <= length; ++i) {
    if (std::memcmp(text + i, closing, n) == 0) return i + n;
  }
  return length;
}

bool StartsWith(const char* text, size_t length, size_t at, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return at + n <= length && std::memcmp(text + at, prefix, n) == 0;
}

// Past the '>' that ends the tag opened at `from`, quoted values skipped; `length` when none does.
size_t PastTag(const char* text, size_t length, size_t from, bool* selfClosing) {
  char quote = 0;
  for (size_t i = from; i < length; ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *selfClosing = i > from && text[i - 1] == '/';
      return i + 1;
    }
  }
  return length;
}

std::string LocalStamp() {
  const __time64_t now = _time64(nullptr);
  struct tm local {};
  _localtime64_s(&local, &now);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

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

// Counts how deep elements open, without building anything: comments, sections of character data,
// declarations and instructions are skipped whole, so a "<" inside them opens nothing.
bool XmlWithinLimits(const char* text, size_t length, std::string* why) {
  if (length > kXmlLargestBytes) {
    if (why) *why = "larger than " + std::to_string(kXmlLargestBytes) + " bytes";
    return false;
  }
  int depth = 0;
  for (size_t i = 0; i < length;) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (StartsWith(text, length, i, "</")) {
      depth = depth > 0 ? depth - 1 : 0;
      i += 2;
    } else if (StartsWith(text, length, i, "<!--")) {
      i = PastClosing(text, length, i + 4, "-->");
    } else if (StartsWith(text, length, i, "<![CDATA[")) {
      i = PastClosing(text, length, i + 9, "]]>");
    } else if (StartsWith(text, length, i, "<?")) {
      i = PastClosing(text, length, i + 2, "?>");
    } else if (StartsWith(text, length, i, "<!")) {
      i = PastClosing(text, length, i + 2, ">");
    } else {
      bool selfClosing = false;
      i = PastTag(text, length, i + 1, &selfClosing);
      if (!selfClosing && ++depth > kXmlDeepestNesting) {
        if (why) *why = "elements nested deeper than " + std::to_string(kXmlDeepestNesting);
        return false;
      }
    }
  }
  return true;
}

void ParseXmlText(TiXmlDocument& document, const std::string& text, bool declaredEncoding) {
  if (!XmlWithinLimits(text.data(), text.size())) {
    document.Parse("");  // the parser's own error: an empty document
    return;
  }
  document.Parse(text.c_str(), nullptr, declaredEncoding ? TIXML_DEFAULT_ENCODING : TIXML_ENCODING_UTF8);
}

// A UTF-8 document is read whole and every malformed byte becomes U+FFFD before it is parsed:
// the parser takes a stray lead byte as the start of a sequence and swallows the byte after it, so
// a damaged text would be written back as something that reads differently the next time.
bool LoadXmlDocument(TiXmlDocument& document, const std::wstring& path, bool utf8, bool* byteOrderMark,
                     std::string* why) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  std::string bytes;
  char buffer[8192];
  // A file beyond the limit is not read to its end.
  for (size_t n; bytes.size() <= kXmlLargestBytes && (n = fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, n);
  }
  const bool read = !ferror(file);
  fclose(file);
  if (!read) return false;
  if (byteOrderMark) *byteOrderMark = bytes.size() >= 3 && memcmp(bytes.data(), kByteOrderMark, 3) == 0;
  if (why && !XmlWithinLimits(bytes.data(), bytes.size(), why)) {
    document.Clear();
    return false;
  }
  if (utf8) {
    ParseUtf8(document, bytes);
  } else {
    document.Clear();
    ParseXmlText(document, NormalizedLines(bytes), true);
  }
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

bool IsUsableXmlFile(const std::wstring& path) {
  TiXmlDocument document;
  return LoadXmlDocument(document, path, true) && document.RootElement();
}

std::wstring KeepAsideBadFile(const std::wstring& path) {
  const std::wstring stamped = path + L".bad-" + Platform::Utf8ToWide(LocalStamp());
  std::wstring aside = stamped;
  for (int n = 2; GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
    aside = stamped + L"-" + std::to_wstring(n);
  }
  return MoveFileExW(path.c_str(), aside.c_str(), 0) ? aside : std::wstring();
}

bool ParseUtf8Text(TiXmlDocument& document, const std::string& text) {
  document.Clear();
  ParseXmlText(document, Platform::WideToUtf8(Platform::Utf8ToWide(text)));
  return !document.Error();
}

// Read as a UTF-8 file is read, so that a download kept for it reads back as it was judged.
bool IsXmlDocumentText(const char* text, size_t length) {
  TiXmlDocument document;
  ParseUtf8(document, std::string(text, length));
  return !document.Error() && document.RootElement();
}
