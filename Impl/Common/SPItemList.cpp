#include "Common/SPItemList.h"

#include <tinyxml.h>

#include <cwctype>

#include "Common/Download.h"
#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Common/UrlEscape.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"

namespace {

std::wstring Text(const char* utf8) { return utf8 ? Platform::Utf8ToWide(utf8) : std::wstring(); }

std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

bool SameWithoutCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return i == a.size() && !b[i];
}

std::shared_ptr<Common::SPItem> ReadItem(const TiXmlElement& element) {
  auto item = std::make_shared<Common::SPItem>();
  item->id = Text(element.Attribute("id"));
  item->suffix = LowerAscii(Text(element.Attribute("suffix")));
  item->name = LowerAscii(Text(element.GetText()));
  item->domain = LowerAscii(Text(element.Attribute("domain")));
  item->banner = LowerAscii(Text(element.Attribute("banner")));
  item->logo = LowerAscii(Text(element.Attribute("logo")));
  item->background = LowerAscii(Text(element.Attribute("bk")));
  item->file = LowerAscii(Text(element.Attribute("file")));
  return item;
}

}  // namespace

bool CSPItemList::Load(const wchar_t* url, const wchar_t* path) {
  // The download stays the local copy as it came, and is read the way the copy is read later:
  // written out again, a name with bytes that are no UTF-8 would read back otherwise.
  if (url && *url && DownloadToFile(url, path, IsXmlDocumentText) && LoadLocalCopy(path)) return true;
  if (url && *url)
    CLogHelper::Log(1, L"CSPItemList::Load()", L"No list from %ls, reading %ls", MaskUrlQuery(url).c_str(),
                    path ? path : L"");
  if (LoadLocalCopy(path)) return true;
  CLogHelper::Log(1, L"CSPItemList::Load()", L"No institution list in %ls", path ? path : L"");
  return false;
}

// Read as the fresh copy was read before it was kept: a copy read another way (with another
// encoding) may show other institutions than the list it came from.
bool CSPItemList::LoadLocalCopy(const wchar_t* path) {
  if (!path || !*path) return false;
  TiXmlDocument document;
  return LoadXmlDocument(document, path, true) && Parse(document);
}

bool CSPItemList::Parse(const TiXmlDocument& document) {
  const TiXmlElement* root = document.RootElement();
  if (!root) return false;
  clear();
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::shared_ptr<Common::SPItem> item = ReadItem(*child);
    // The domain names the directory servers and fills "%domain%" of the service's addresses.
    if (!item->domain.empty() && !IsHostName(item->domain)) {
      CLogHelper::Log(1, L"CSPItemList::Parse()", L"institution %ls skipped: its domain is no host name",
                      item->id.c_str());
      continue;
    }
    push_back(item);
  }
  return true;
}

const Common::SPItem* CSPItemList::Find(const wchar_t* key) const {
  if (!key) return nullptr;
  for (const auto& item : *this) {
    if (SameWithoutCase(item->id, key) || SameWithoutCase(item->name, key)) return item.get();
  }
  return nullptr;
}

const wchar_t* CSPItemList::Field(const wchar_t* key, std::wstring Common::SPItem::*field) const {
  const Common::SPItem* item = Find(key);
  return item ? (item->*field).c_str() : nullptr;
}

const wchar_t* CSPItemList::GetBanner(const wchar_t* key) const { return Field(key, &Common::SPItem::banner); }
const wchar_t* CSPItemList::GetLogo(const wchar_t* key) const { return Field(key, &Common::SPItem::logo); }
const wchar_t* CSPItemList::GetBackground(const wchar_t* key) const { return Field(key, &Common::SPItem::background); }
const wchar_t* CSPItemList::GetDomain(const wchar_t* key) const { return Field(key, &Common::SPItem::domain); }
const wchar_t* CSPItemList::GetFile(const wchar_t* key) const { return Field(key, &Common::SPItem::file); }
const wchar_t* CSPItemList::GetSuffix(const wchar_t* key) const { return Field(key, &Common::SPItem::suffix); }
