#include "Common/Version.h"

#include <tinyxml.h>

#include <algorithm>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/Download.h"
#include "Common/InetHttpSocket.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"

void CVersion::Parse(const std::wstring& text) {
  parts_.clear();
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find(L'.', start);
    const std::wstring part = text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
    parts_.push_back(static_cast<uint32_t>(wcstoll(part.c_str(), nullptr, 10)));
    if (dot == std::wstring::npos) return;
    start = dot + 1;
  }
}

int CVersion::IsLower(const CVersion& other) const {
  const size_t common = std::min(parts_.size(), other.parts_.size());
  for (size_t i = 0; i < common; ++i)
    if (parts_[i] != other.parts_[i]) return parts_[i] < other.parts_[i] ? 1 : 0;
  return 0;
}

std::wstring CVersion::ToString() const {
  wchar_t text[128] = {0};
  const std::vector<uint32_t>& p = parts_;
  if (p.size() == 4) {
    swprintf(text, 128, L"%d.%d.%d.%d", static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]),
             static_cast<int>(p[3]));
  } else if (p.size() == 5) {
    swprintf(text, 128, L"%d.%d.%d.%d(%d)", static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]),
             static_cast<int>(p[3]), static_cast<int>(p[4]));
  }
  return text;
}

bool CVersionInfo::LoadFromUrl(const wchar_t* url) {
  CInetHttpSocket http;
  // An error page is no version file, even one that happens to be XML.
  if (!http.OpenUrl(url) || http.GetStatusCode() != 200) return false;
  // A small document like the other downloads: the start-up waits for it.
  http.LimitBody(kMaxDownloadBytes, kDownloadTimeLimitMs);
  DWORD length = 0;
  const char* body = http.ReadBody(&length);
  if (length == 0 || !http.BodyComplete()) return false;
  TiXmlDocument document;
  const TiXmlElement* root = ParseUtf8Text(document, std::string(body, length)) ? document.RootElement() : nullptr;
  if (!root) return false;
  if (const TiXmlElement* version = root->FirstChildElement("Version"))
    current_.Parse(Platform::Utf8ToWide(version->GetText() ? version->GetText() : ""));
  if (const TiXmlElement* base = root->FirstChildElement("BaseVersion"))
    base_.Parse(Platform::Utf8ToWide(base->GetText() ? base->GetText() : ""));
  return true;
}

int CVersionInfo::Check(const CVersion& local) const {
  if (local.IsLower(base_)) return 1;
  if (local.IsLower(current_)) return 2;
  return 0;
}

int CVersionInfo::CheckText(const std::wstring& local) const {
  CVersion version;
  version.Parse(local);
  return Check(version);
}

int CheckServerVersion(const UrlExpander& expandUrl) {
  CConfigMgr* config = GetAppConfig();
  if (config->GetInt(L"root", L"debug", 0) != 0) return 0;
  std::wstring url = config->GetString(L"update", L"version");
  if (url.empty()) return 0;
  if (expandUrl) expandUrl(url);
  CVersionInfo info;
  if (!info.LoadFromUrl(url.c_str())) return 0;
  return info.Check(InstalledVersion());
}

CVersion InstalledVersion() {
  CConfigMgr* config = GetAppConfig();
  std::wstring installed = config->GetString(L"version", L"main");
  const std::wstring build = config->GetString(L"version", L"build");
  if (!build.empty()) installed += L"." + build;
  CVersion version;
  version.Parse(installed);
  return version;
}
