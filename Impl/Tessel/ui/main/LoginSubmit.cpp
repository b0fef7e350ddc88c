#include "Tessel/ui/main/LoginSubmit.h"

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Tessel/core/RememberedLogin.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tools.h"

namespace {

std::wstring Field(const wchar_t* text) { return text ? text : L""; }

std::string ToAnsi(const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &ansi[0], bytes, nullptr, nullptr);
  return ansi.c_str();
}

}  // namespace

CSPItemList& GetInstitutionList() {
  static CSPItemList list;
  return list;
}

std::wstring GetInstitutionListPath() { return GetUserDataFolder(0, L"config") + L"ins.xml"; }

// The list decides where logins go: it comes only over https, else from the copy kept before.
bool LoadInstitutionList() {
  std::wstring url = GetAppConfig()->GetString(L"url", L"ins");
  if (!url.empty() && !IsSecureUrl(url)) {
    CLogHelper::Log(1, L"LoadInstitutionList()", L"the institution list is not fetched over plain http");
    url.clear();
  }
  return GetInstitutionList().Load(url.c_str(), GetInstitutionListPath().c_str());
}

std::wstring MakeLoginName(const std::wstring& account, const std::wstring& suffix) {
  if (suffix.empty() || CTools::IsValidEmail(account.c_str())) return account;
  return account + L"@" + suffix;
}

std::wstring StripInstitutionSuffix(const std::wstring& account, const std::wstring& suffix) {
  if (suffix.empty()) return account;
  const std::wstring tail = L"@" + suffix;
  if (account.size() <= tail.size()) return account;
  if (account.compare(account.size() - tail.size(), tail.size(), tail) != 0) return account;
  return account.substr(0, account.size() - tail.size());
}

std::wstring OutsideServiceUrl(const wchar_t* key) {
  std::wstring url = GetAppConfig()->GetString(L"url", key);
  if (!url.empty()) CTools::ExpandUrl(url, 0, nullptr, false);
  return url;
}

LoginSubmission SubmitLogin(const LoginForm& form) {
  LoginSubmission out;
  Tessel* core = Tessel::Instance();
  if (core->GetClientState() != Tessel::kOffline) return out;
  if (form.account.empty()) {
    out.alertKey = L"ERROR_INVALID_EMAIL";
    return out;
  }
  const CSPItemList& institutions = GetInstitutionList();
  out.loginName = MakeLoginName(form.account, Field(institutions.GetSuffix(form.institution.c_str())));
  if (form.password.empty()) {
    out.alertKey = L"ERROR_INVALID_PWD";
    return out;
  }
  if (!form.institution.empty()) {
    out.domain = Field(institutions.GetDomain(form.institution.c_str()));
    out.fileServer = Field(institutions.GetFile(form.institution.c_str()));
  }
  // The domain is checked before anything is written, so that a bad one leaves no trace.
  if (!out.domain.empty() && NetHelper::ResolveHost(ToAnsi(out.domain).c_str()) == 0xFFFFFFFF) {
    out.alertKey = L"ERROR_INVALID_DOMAIN";
    return out;
  }
  CConfigMgr* config = GetAppConfig();
  if (!form.institution.empty()) config->SetString(L"config", L"defaultins", form.institution.c_str());
  if (out.domain.empty()) out.domain = config->GetString(L"config", L"domain");
  if (!out.domain.empty()) {
    config->SetString(L"config", L"domain", out.domain.c_str());
    config->SetString(L"config", L"filesvr", out.fileServer.c_str());
    GetDomainList()->SetDefault(out.domain.c_str());
    GetDomainList()->Save((GetUserDataFolder(0, L"config") + L"domains.xml").c_str());
  }
  config->SetString(L"config", L"autopwd", form.autoPwd.c_str());
  config->SetString(L"config", L"autologin", form.autoLogin.c_str());
  // The remembered credential stays only while the user asks for it.
  if (form.autoPwd != L"true" && form.autoLogin != L"true") RememberedLogin::Forget();
  config->Save();
  LoginCredential credential;
  credential.account = out.loginName;
  credential.password = form.password;
  credential.remembered = form.remembered;
  out.result = core->Login(credential, out.domain) ? 1 : 0;
  return out;
}
