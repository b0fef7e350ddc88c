#include "Common/XMLConfig.h"

#include <tinyxml.h>

#include <cwchar>

#include "Common/Download.h"
#include "Common/LogHelper.h"
#include "Common/UrlEscape.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

namespace Common {
namespace {

bool SameNoAsciiCase(const char* a, const std::string& b) {
  if (!a) return false;
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return a[i] == 0 && i == b.size();
}

TiXmlElement* KeyIn(TiXmlElement* section, const std::string& key) {
  for (TiXmlElement* item = section->FirstChildElement(); item; item = item->NextSiblingElement())
    if (SameNoAsciiCase(item->Attribute("key"), key)) return item;
  return nullptr;
}

TiXmlElement* AppendItem(TiXmlElement* section, const std::string& key) {
  TiXmlElement item("item");
  item.SetAttribute("key", key);
  return section->InsertEndChild(item)->ToElement();
}

}  // namespace

CXMLConfig::CXMLConfig() = default;

CXMLConfig::~CXMLConfig() { Save(); }

bool CXMLConfig::LoadFile(const wchar_t* path, const wchar_t* url, int readOnly) {
  if (!path || !*path) return false;
  if (url && *url) {
    const std::wstring shown = MaskUrlQuery(url);
    CLogHelper::Log(1, L"CXMLConfig::LoadFile()", L"URL:%ls", shown.c_str());
    if (!DownloadToFile(url, path, IsXmlDocumentText)) {
      CLogHelper::Log(1, L"CXMLConfig::LoadFile()", L"No document from %ls: %ls not loaded", shown.c_str(), path);
      return false;
    }
  }
  document_.reset(new TiXmlDocument);
  path_ = path;
  readOnly_ = readOnly;
  setAside_.clear();
  byteOrderMark_ = false;
  // A document without a root element would take no setting and be written back empty.
  std::string why = "it does not parse";
  if (LoadXmlDocument(*document_, path_, true, &byteOrderMark_, &why) && document_->RootElement()) return true;
  byteOrderMark_ = false;
  if (readOnly_) return false;
  KeepUnreadableFile(why);
  document_.reset(new TiXmlDocument);
  document_->InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
  document_->InsertEndChild(TiXmlElement("Root"));
  SaveXmlDocument(*document_, path_);
  return true;
}

void CXMLConfig::KeepUnreadableFile(const std::string& why) {
  if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  setAside_ = KeepAsideBadFile(path_);
  if (!setAside_.empty()) {
    CLogHelper::Log(1, L"CXMLConfig::LoadFile()", L"%ls is no usable document (%s): kept as %ls, starting afresh",
                    path_.c_str(), why.c_str(), setAside_.c_str());
  } else {
    CLogHelper::Log(1, L"CXMLConfig::LoadFile()", L"%ls is no usable document (%s): starting afresh", path_.c_str(),
                    why.c_str());
  }
}

void CXMLConfig::Save() {
  if (readOnly_ || !document_) return;
  SaveXmlDocument(*document_, path_, byteOrderMark_);
}

TiXmlElement* CXMLConfig::FindItem(const wchar_t* section, const wchar_t* key, int findOnly) {
  TiXmlElement* root = document_ ? document_->RootElement() : nullptr;
  if (!root || !section || !key) return nullptr;
  const std::string sectionName = Platform::WideToUtf8(section);
  const std::string keyName = Platform::WideToUtf8(key);
  // The first section of that name holding the key; a new key joins the first of that name.
  TiXmlElement* firstSection = nullptr;
  for (TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
    if (!SameNoAsciiCase(s->Attribute("value"), sectionName)) continue;
    if (TiXmlElement* item = KeyIn(s, keyName)) return item;
    if (!firstSection) firstSection = s;
  }
  if (findOnly) return nullptr;
  if (firstSection) return AppendItem(firstSection, keyName);
  TiXmlElement newSection("Section");
  newSection.SetAttribute("value", sectionName);
  return AppendItem(root->InsertEndChild(newSection)->ToElement(), keyName);
}

std::vector<std::wstring> CXMLConfig::GetKeys(const wchar_t* section) {
  std::vector<std::wstring> keys;
  TiXmlElement* root = document_ ? document_->RootElement() : nullptr;
  if (!root || !section) return keys;
  const std::string sectionName = Platform::WideToUtf8(section);
  for (TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
    if (!SameNoAsciiCase(s->Attribute("value"), sectionName)) continue;
    for (TiXmlElement* item = s->FirstChildElement(); item; item = item->NextSiblingElement()) {
      if (const char* key = item->Attribute("key")) keys.push_back(Platform::Utf8ToWide(key));
    }
  }
  return keys;
}

int CXMLConfig::GetValue(const wchar_t* section, const wchar_t* key, std::wstring& value) {
  TiXmlElement* item = FindItem(section, key, 1);
  if (!item) return 0;
  const char* text = item->Attribute("value");
  value = text ? Platform::Utf8ToWide(text) : std::wstring();
  return static_cast<int>(value.size());
}

int CXMLConfig::SetValue(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  TiXmlElement* item = FindItem(section, key, 0);
  if (!item) return 0;
  const std::wstring text = value ? value : L"";
  item->SetAttribute("value", Platform::WideToUtf8(text));
  return static_cast<int>(text.size());
}

}  // namespace Common
