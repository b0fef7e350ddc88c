#include "Tessel/core/SystemHosts.h"

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Platform/webbrowser/WebBrowser.h"

namespace {

std::wstring WithDomain(std::wstring url, const std::wstring& domain) {
  for (size_t at = url.find(L"%domain%"); at != std::wstring::npos; at = url.find(L"%domain%", at + domain.size())) {
    url.replace(at, 8, domain);
  }
  return url;
}

}  // namespace

bool IsSystemOrigin(const std::wstring& origin) {
  if (origin.empty() || origin == L"null") return false;
  const std::wstring domain = GetDomainList()->GetDefault();
  CConfigMgr* config = GetAppConfig();
  // The client's own files only: a downloaded settings document must not make its hosts trusted.
  for (const wchar_t* section : {L"url", L"im"}) {
    for (const std::wstring& key : config->GetOwnKeys(section)) {
      const std::wstring url = config->GetOwnString(section, key.c_str());
      if (url.find(L"://") == std::wstring::npos) continue;
      if (url.find(L"%domain%") != std::wstring::npos && domain.empty()) continue;
      if (Platform::WebOrigin(WithDomain(url, domain)) == origin) return true;
    }
  }
  return false;
}

bool IsSystemUrl(const std::wstring& url) { return IsSystemOrigin(Platform::WebOrigin(url)); }
