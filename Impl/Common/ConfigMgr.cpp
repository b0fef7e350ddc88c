#include "Common/ConfigMgr.h"

#include <algorithm>
#include <cwchar>

#include "Common/PageValues.h"
#include "Common/XMLConfig.h"

namespace {

// What a settings document downloaded for the user may set: its application lists. Whom the
// client trusts, where it connects and which programs it starts ("config", "url", "im", ...)
// come only from the client's own files, beside the program and in the user's folder.
bool DownloadMaySet(const wchar_t* section) {
  return section && (wcscasecmp(section, L"apps") == 0 || wcscasecmp(section, L"tabs") == 0);
}

}  // namespace

CConfigMgr::CConfigMgr() = default;

CConfigMgr::~CConfigMgr() = default;

bool CConfigMgr::AddFile(const wchar_t* path, const wchar_t* url, int readOnly) {
  auto source = std::make_shared<Common::CXMLConfig>();
  if (!source->LoadFile(path, url, readOnly)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  sources_.push_back({source, url && *url});
  return true;
}

std::wstring CConfigMgr::Read(const wchar_t* section, const wchar_t* key, bool ownOnly) {
  std::wstring value;
  std::lock_guard<std::mutex> guard(lock_);
  for (const Source& source : sources_) {
    if (!source.downloaded || (!ownOnly && DownloadMaySet(section))) source.config->GetValue(section, key, value);
  }
  return value;
}

std::vector<std::wstring> CConfigMgr::Keys(const wchar_t* section, bool ownOnly) {
  std::vector<std::wstring> keys;
  std::lock_guard<std::mutex> guard(lock_);
  for (const Source& source : sources_) {
    if (source.downloaded && (ownOnly || !DownloadMaySet(section))) continue;
    for (std::wstring& key : source.config->GetKeys(section)) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  return keys;
}

std::wstring CConfigMgr::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (sources_.empty()) return std::wstring();  // no store yet: not even the default
  }
  std::wstring value = Read(section, key, false);
  if (value.empty() && defaultValue) value = defaultValue;
  return value;
}

std::vector<std::wstring> CConfigMgr::GetKeys(const wchar_t* section) { return Keys(section, false); }

std::wstring CConfigMgr::GetOwnString(const wchar_t* section, const wchar_t* key) { return Read(section, key, true); }

std::vector<std::wstring> CConfigMgr::GetOwnKeys(const wchar_t* section) { return Keys(section, true); }

int CConfigMgr::GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
  const std::wstring text = GetString(section, key);
  if (text.empty()) return defaultValue;
  return TextToInt(text);
}

int CConfigMgr::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  std::lock_guard<std::mutex> guard(lock_);
  for (const Source& source : sources_) {
    if (source.config->IsReadOnly()) continue;
    if (source.config->SetValue(section, key, value) > 0) return 1;
  }
  return 0;
}

int CConfigMgr::SetInt(const wchar_t* section, const wchar_t* key, int value) {
  return SetString(section, key, std::to_wstring(value).c_str());
}

void CConfigMgr::Save() {
  std::lock_guard<std::mutex> guard(lock_);
  for (const Source& source : sources_) source.config->Save();
}

CConfigMgr* GetAppConfig() {
  static CConfigMgr manager;
  return &manager;
}
