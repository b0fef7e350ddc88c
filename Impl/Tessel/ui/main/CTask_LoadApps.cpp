#include "Tessel/ui/main/CTask_LoadApps.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "Common/ConfigMgr.h"
#include "Common/Download.h"
#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Common/UrlEscape.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/Tools.h"

namespace {

const wchar_t kFunction[] = L"CTask_LoadApps::DoComplete()";

typedef UI::AppinfoT<SmartData::IData> Appinfo;

std::wstring Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? Platform::Utf8ToWide(value) : std::wstring();
}

// An icon is a web address or the name of one of the client's own pictures; nothing that could
// reach a local file or another scheme.
bool IsUsableIcon(const std::wstring& icon) {
  if (IsWebAddress(icon)) return true;
  return icon.find_first_of(L":/\\") == std::wstring::npos && icon != L"..";
}

// False for an entry the list cannot show.
bool ReadEntry(const TiXmlElement* element, Appinfo& app) {
  app.command = Attribute(element, "command");
  app.hint = Attribute(element, "hint");
  app.url = Attribute(element, "url");
  app.icon = Attribute(element, "icon");
  app.download = Attribute(element, "download");
  if (app.command.empty() || app.url.empty() || app.icon.empty()) return false;
  if (!IsUsableIcon(app.icon)) return false;
  // A picture name is no address template.
  if (IsWebAddress(app.icon)) CTools::ExpandUrl(app.icon, 0, nullptr, false);
  if (!app.download.empty()) CTools::ExpandUrl(app.download, 0, nullptr, false);
  // The download page opens in the user's browser: only as a web page.
  if (!IsWebAddress(app.download)) app.download.clear();
  app.valid = true;
  return true;
}

bool IsAppSection(const TiXmlElement* element) {
  const char* value = element->Attribute("value");
  return value && SameTextNoCase(Platform::Utf8ToWide(value), L"apps");
}

}  // namespace

void CTask_LoadApps::Init(HWND target, const wchar_t* url) {
  target_ = target;
  url_ = url ? url : L"";
  if (url_.empty()) url_ = GetAppConfig()->GetString(L"url", L"usersettings");
  if (!url_.empty()) CTools::ExpandUrl(url_);
}

std::wstring CTask_LoadApps::LocalCopyPath() {
  return GetUserDataFolder(Tessel::Instance()->GetUserId(), L"config") + L"usersettings.xml";
}

void CTask_LoadApps::DoComplete() {
  if (url_.empty()) {
    CLogHelper::Log(8, kFunction, L"Invalid URL");
    return;
  }
  const std::wstring path = LocalCopyPath();
  if (GetFileLength(path.c_str()) == 0 && !FetchCopy(path)) {
    // The expanded address can carry the user's token.
    CLogHelper::Log(8, kFunction, L"Invalid DATA:%ls", MaskUrlQuery(url_).c_str());
    return;
  }
  TiXmlDocument document;
  if (!LoadXmlDocument(document, path, true)) {
    CLogHelper::Log(8, kFunction, L"Invalid DATA:%ls", path.c_str());
    // Set aside, so that the next run fetches the list again instead of failing on it for good.
    MoveFileExW(path.c_str(), (path + L".bad").c_str(), MOVEFILE_REPLACE_EXISTING);
    return;
  }
  if (const TiXmlElement* root = document.RootElement()) PostSections(root);
}

// A small document like the other settings: only a whole answer of status 200 becomes the copy,
// moved into place whole, so a second run that finds no copy at the same time never reads half
// a document, and an error page is never taken for the list.
bool CTask_LoadApps::FetchCopy(const std::wstring& path) const {
  CreateFolderPath(GetParentFolder(path.c_str()).c_str());
  return DownloadToFile(url_.c_str(), path.c_str());
}

// From the root's first child named "section", that element and every later sibling.
void CTask_LoadApps::PostSections(const TiXmlElement* root) const {
  for (const TiXmlElement* section = root->FirstChildElement("section"); section;
       section = section->NextSiblingElement()) {
    if (!IsAppSection(section)) continue;
    auto apps = boost::make_shared<UI::AppsT<UI::UiData>>();
    for (const TiXmlElement* entry = section->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
      Appinfo app;
      if (ReadEntry(entry, app)) apps->apps.push_back(app);
    }
    Tessel::Instance()->PostData(target_, apps);
  }
}
