#include "Common/XmlFile.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/kernel/Files.h"

namespace {
const unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
}

bool LoadXmlDocument(TiXmlDocument& document, const std::wstring& path, bool utf8, bool* byteOrderMark) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  if (byteOrderMark) {
    unsigned char head[3] = {0};
    *byteOrderMark = fread(head, 1, 3, file) == 3 && memcmp(head, kByteOrderMark, 3) == 0;
    rewind(file);
  }
  const bool loaded = document.LoadFile(file, utf8 ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING);
  fclose(file);
  return loaded;
}

bool SaveXmlDocument(TiXmlDocument& document, const std::wstring& path, bool byteOrderMark) {
  const std::wstring staging = path + L".new";
  FILE* file = _wfopen(staging.c_str(), L"wb");
  if (!file) return false;
  bool written = !byteOrderMark || fwrite(kByteOrderMark, 1, 3, file) == 3;
  written = document.SaveFile(file) && written;
  written = fclose(file) == 0 && written;
  if (written && MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(staging.c_str());
  return false;
}

bool IsXmlDocumentText(const char* text, size_t length) {
  TiXmlDocument document;
  document.Parse(std::string(text, length).c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !document.Error() && document.RootElement();
}
