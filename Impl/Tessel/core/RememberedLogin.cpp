#include "Tessel/core/RememberedLogin.h"

#include <vector>

#include "Common/Base64.h"
#include "Common/ConfigMgr.h"
#include "Common/LogHelper.h"
#include "Platform/credentials/Credentials.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace {

const wchar_t kTarget[] = L"Quarne\\Tessel";
const wchar_t kMethod[] = L"RememberedLogin";

bool Write(const std::wstring& account, const std::wstring& password) {
  std::string secret = Platform::WideToUtf8(password);
  std::wstring user = account;
  std::wstring target = kTarget;
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = &target[0];
  credential.UserName = &user[0];
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(&secret[0]);
  credential.CredentialBlobSize = static_cast<DWORD>(secret.size());
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  if (CredWriteW(&credential, 0)) return true;
  CLogHelper::Log(1, kMethod, L"the secret store did not take the login (%u)", GetLastError());
  return false;
}

// The settings of an earlier version kept the password Base64-encoded, readable by anyone who
// reads the file: it goes, once, into the secret store.
void MoveFromSettings() {
  CConfigMgr* config = GetAppConfig();
  const std::wstring stored = config->GetString(L"config", L"pwd");
  if (stored.empty()) return;
  const std::wstring account = config->GetString(L"config", L"defaultuser");
  if (!account.empty()) Write(account, Base64DecodeText(stored));
  config->SetString(L"config", L"pwd", L"");
  config->Save();
}

}  // namespace

namespace RememberedLogin {

bool Store(const std::wstring& account, const std::wstring& password) {
  if (account.empty() || password.empty()) return false;
  return Write(account, password);
}

Login Load() {
  MoveFromSettings();
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &credential)) return Login();
  Login login;
  login.account = credential->UserName ? credential->UserName : L"";
  login.password = Platform::Utf8ToWide(
      std::string(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize));
  CredFree(credential);
  return login;
}

// Nothing remembered, or no store to remember in: nothing to forget either.
void Forget() {
  if (!CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND &&
      GetLastError() != ERROR_NO_SUCH_LOGON_SESSION) {
    CLogHelper::Log(1, kMethod, L"the secret store did not forget the login (%u)", GetLastError());
  }
}

bool Available() {
  PCREDENTIALW credential = nullptr;
  if (CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &credential)) {
    CredFree(credential);
    return true;
  }
  return GetLastError() == ERROR_NOT_FOUND;
}

}  // namespace RememberedLogin
