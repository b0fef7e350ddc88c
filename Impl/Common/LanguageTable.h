// The process-wide table of the texts users see, looked up by key ("MSGBOX_DEFAULTCAPTION",
// "ERROR_INITCLIENT_FAILED" ...). A missing key yields the key itself, so a client without its
// table still runs and shows keys.
#pragma once

#include <map>
#include <string>

class CLanguageTable {
 public:
  // Fills the table from a language text (UTF-8 XML: a root whose children carry "key" and
  // "value"; in values "\r" and "\n" stand for line breaks). 1 when read; on a parse error or
  // without a root 0, and the table stays as it was. A repeated key keeps its first text.
  int LoadXml(const void* data, int length);
  // A copy, so a later reload never pulls a text from under its caller.
  std::wstring GetText(const std::wstring& key) const;
  size_t Count() const { return texts_.size(); }

 private:
  std::map<std::wstring, std::wstring> texts_;
};

CLanguageTable& GetLanguageTable();

// The text of `key` with every `placeholder` in it ("%USERNAME%", "%ERROR%", "%FILENAME%") filled
// in with `value`.
std::wstring GetFilledText(const std::wstring& key, const std::wstring& placeholder, const std::wstring& value);

// "CHS" 2052, "CHT" 1028, "ENG" 1033, "JPN" 1041, "unsupport" for any other; 0 asks for the
// user's default language.
std::wstring GetLanguageCode(int languageId);

// The same key/value text read from a wide text into a new map; a repeated key takes its last text.
std::map<std::wstring, std::wstring> ParseKeyValueXml(const std::wstring& text);
