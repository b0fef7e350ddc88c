#include "Common/ConfigMgr.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "Common/XMLConfig.h"

CConfigMgr::CConfigMgr() = default;

CConfigMgr::~CConfigMgr() = default;

bool CConfigMgr::AddFile(const wchar_t* path, const wchar_t* url, int readOnly) {
  auto source = std::make_shared<Common::CXMLConfig>();
  if (!source->LoadFile(path, url, readOnly)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  sources_.push_back(source);
  return true;
}

std::wstring CConfigMgr::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
  std::wstring value;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (sources_.empty()) return value;
    for (const auto& source : sources_) source->GetValue(section, key, value);
  }
  if (value.empty() && defaultValue) value = defaultValue;
  return value;
}

std::vector<std::wstring> CConfigMgr::GetKeys(const wchar_t* section) {
  std::vector<std::wstring> keys;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& source : sources_) {
    for (std::wstring& key : source->GetKeys(section)) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  return keys;
}

int CConfigMgr::GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
  const std::wstring text = GetString(section, key);
  if (text.empty()) return defaultValue;
  const long long value = wcstoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int CConfigMgr::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& source : sources_) {
    if (source->IsReadOnly()) continue;
    if (source->SetValue(section, key, value) > 0) return 1;
  }
  return 0;
}

int CConfigMgr::SetInt(const wchar_t* section, const wchar_t* key, int value) {
  return SetString(section, key, std::to_wstring(value).c_str());
}

void CConfigMgr::Save() {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& source : sources_) source->Save();
}

CConfigMgr* GetAppConfig() {
  static CConfigMgr manager;
  return &manager;
}
