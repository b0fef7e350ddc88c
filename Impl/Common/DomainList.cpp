#include "Common/DomainList.h"

#include <tinyxml.h>

#include "Common/Download.h"
#include "Common/LogHelper.h"
#include "Common/UrlEscape.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"

bool CDomainList::Load(const wchar_t* url, const wchar_t* path) {
  if (!path || !*path) return false;
  if (DownloadToFile(url, path, IsXmlDocumentText)) {
    TiXmlDocument fresh;
    if (LoadXmlDocument(fresh, path, true) && Parse(fresh)) {
      path_ = path;
      return true;
    }
  }
  // No fresh list: the copy that an earlier fetch left serves.
  if (url && *url)
    CLogHelper::Log(1, L"CDomainList::Load()", L"No list from %ls, reading %ls", MaskUrlQuery(url).c_str(), path);
  TiXmlDocument document;
  if (!LoadXmlDocument(document, path, false) || !Parse(document)) {
    CLogHelper::Log(1, L"CDomainList::Load()", L"No domain list in %ls", path);
    return false;
  }
  path_ = path;
  return true;
}

bool CDomainList::Parse(TiXmlDocument& document) {
  TiXmlElement* root = document.RootElement();
  if (!root) return false;
  entries_.clear();
  for (TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
    const char* domain = item->Attribute("domain");
    if (!domain || !*domain) continue;
    auto entry = std::make_shared<Common::stDomain>();
    entry->domain = Platform::Utf8ToWide(domain);
    int flag = 0;
    item->QueryIntAttribute("default", &flag);
    entry->isDefault = flag;
    entries_.push_back(entry);
  }
  return true;
}

bool CDomainList::Save(const wchar_t* path) {
  const std::wstring target = path && *path ? std::wstring(path) : path_;
  if (target.empty()) return false;
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
  TiXmlElement* root = document.InsertEndChild(TiXmlElement("Root"))->ToElement();
  for (const auto& entry : entries_) {
    if (entry->domain.empty()) continue;
    TiXmlElement item("item");
    item.SetAttribute("domain", Platform::WideToUtf8(entry->domain));
    item.SetAttribute("default", entry->isDefault);
    root->InsertEndChild(item);
  }
  return SaveXmlDocument(document, target);
}

void CDomainList::SetDefault(const wchar_t* domain) {
  if (!domain || !*domain) return;
  bool matched = false;
  for (const auto& entry : entries_) {
    entry->isDefault = entry->domain == domain ? 1 : 0;
    matched = matched || entry->isDefault;
  }
  if (matched) return;
  auto entry = std::make_shared<Common::stDomain>();
  entry->domain = domain;
  entry->isDefault = 1;
  entries_.push_back(entry);
}

std::wstring CDomainList::GetDefault() const {
  for (const auto& entry : entries_)
    if (entry->isDefault == 1) return entry->domain;
  return std::wstring();
}

CDomainList* GetDomainList() {
  static CDomainList list;
  return &list;
}
