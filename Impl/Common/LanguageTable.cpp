#include "Common/LanguageTable.h"

#include <tinyxml.h>

#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Locale.h"

namespace {

std::wstring UnescapeLineBreaks(std::wstring value) {
  for (const auto& pair : {std::make_pair(L"\\r", L'\r'), std::make_pair(L"\\n", L'\n')}) {
    for (size_t at = value.find(pair.first); at != std::wstring::npos; at = value.find(pair.first, at + 1))
      value.replace(at, 2, 1, pair.second);
  }
  return value;
}

// Calls add(key, value) for every child of the root; false when the text does not parse or has
// no root.
template <class Add>
bool ReadKeyValues(const std::string& utf8, Add add) {
  TiXmlDocument document;
  if (!ParseUtf8Text(document, utf8)) return false;
  TiXmlElement* root = document.RootElement();
  if (!root) return false;
  for (TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
    const char* key = item->Attribute("key");
    const char* value = item->Attribute("value");
    add(Platform::Utf8ToWide(key ? key : ""), UnescapeLineBreaks(Platform::Utf8ToWide(value ? value : "")));
  }
  return true;
}

}  // namespace

int CLanguageTable::LoadXml(const void* data, int length) {
  if (!data || length <= 0) return 0;
  std::map<std::wstring, std::wstring> texts;
  const std::string utf8(static_cast<const char*>(data), static_cast<size_t>(length));
  if (!ReadKeyValues(utf8, [&](std::wstring key, std::wstring value) { texts.emplace(std::move(key), std::move(value)); }))
    return 0;
  texts_.swap(texts);
  return 1;
}

std::wstring CLanguageTable::GetText(const std::wstring& key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? key : it->second;
}

CLanguageTable& GetLanguageTable() {
  static CLanguageTable table;
  return table;
}

std::wstring GetLanguageCode(int languageId) {
  if (languageId == 0) languageId = GetUserDefaultLangID();
  switch (languageId) {
    case 2052:
      return L"CHS";
    case 1028:
      return L"CHT";
    case 1033:
      return L"ENG";
    case 1041:
      return L"JPN";
    default:
      return L"unsupport";
  }
}

std::map<std::wstring, std::wstring> ParseKeyValueXml(const std::wstring& text) {
  std::map<std::wstring, std::wstring> texts;
  ReadKeyValues(Platform::WideToUtf8(text), [&](std::wstring key, std::wstring value) {
    texts[std::move(key)] = std::move(value);
  });
  return texts;
}

std::wstring GetFilledText(const std::wstring& key, const std::wstring& placeholder, const std::wstring& value) {
  std::wstring text = GetLanguageTable().GetText(key);
  ReplaceAll(text, placeholder, value);
  return text;
}
