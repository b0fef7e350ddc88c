#include "Tessel/db/LocalDBSettings.h"

#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"

namespace DB {
namespace {

// The values every client has used; the embedded engine does not check the password, a server
// configured instead would.
const wchar_t kDefaultUser[] = L"SYSDBA";
const wchar_t kDefaultPassword[] = L"plumtiger";

std::string Setting(const wchar_t* key, const wchar_t* fallback) {
  std::wstring value = GetAppConfig()->GetString(L"localdb", key, fallback);
  if (value.empty()) value = fallback;
  return Platform::WideToUtf8(value);
}

}  // namespace

Credentials ReadCredentials() { return {Setting(L"user", kDefaultUser), Setting(L"password", kDefaultPassword)}; }

}  // namespace DB
