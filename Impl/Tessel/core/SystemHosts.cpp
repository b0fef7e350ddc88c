#include "Tessel/core/SystemHosts.h"

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/TextUtil.h"
#include "Platform/webbrowser/WebBrowser.h"

namespace {

std::wstring WithDomain(std::wstring url, const std::wstring& domain) {
  for (size_t at = url.find(L"%domain%"); at != std::wstring::npos; at = url.find(L"%domain%", at + domain.size())) {
    url.replace(at, 8, domain);
  }
  return url;
}

bool IsLoopbackHost(const std::wstring& origin, size_t hostAt) {
  const size_t end = origin.find_first_of(L":", origin[hostAt] == L'[' ? origin.find(L']', hostAt) : hostAt);
  const std::wstring host = origin.substr(hostAt, end == std::wstring::npos ? std::wstring::npos : end - hostAt);
  return host == L"127.0.0.1" || host == L"localhost" || host == L"[::1]";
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

bool IsSecureOrigin(const std::wstring& origin) {
  const std::wstring lower = LowerText(origin);
  if (lower.rfind(L"https://", 0) == 0 && lower.size() > 8) return true;
  if (lower.rfind(L"http://", 0) != 0 || lower.size() <= 7 || !IsLoopbackHost(lower, 7)) return false;
  return LowerText(GetAppConfig()->GetOwnString(L"config", L"loopback_http")) == L"true";
}

bool IsSecureUrl(const std::wstring& url) { return IsSecureOrigin(Platform::WebOrigin(url)); }

bool IsSecureSystemOrigin(const std::wstring& origin) { return IsSecureOrigin(origin) && IsSystemOrigin(origin); }

bool IsSecureSystemUrl(const std::wstring& url) { return IsSecureSystemOrigin(Platform::WebOrigin(url)); }
