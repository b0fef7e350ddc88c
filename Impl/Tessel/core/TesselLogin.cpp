// Login against the directory servers: the password login (on an engine worker),
// the login by user id and token, and the user record that ends both on the user-interface thread.
#include <boost/make_shared.hpp>
#include <cwctype>

#include "Common/Base64.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Tessel/core/RootLogin.h"
#include "Tessel/core/Task_AuthUser.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef ROOT::GetUser3T<ROOT::RootData> UserRecord;
typedef Netlib::TaskImpl<Task_AuthUser, Tessel, Netlib::NullOwnerCanceled<Tessel>> AuthTask;

std::wstring TrimmedLower(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return std::wstring();
  std::wstring out = text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

}  // namespace

BOOL Tessel::InitRootAddr(const std::wstring& domain) { return rootServers_.Init(domain); }

BOOL Tessel::RootExecute(ROOT::RootData& request) { return rootServers_.Execute(request, userId_); }

BOOL Tessel::Login(const LoginCredential& credential, const std::wstring& domain) {
  if (state_.load() != kOffline) return FALSE;
  InitRootAddr(domain);
  loginProgress_.store(kProgressAuthenticating);
  SetState(kLoggingIn, 0);
  loginCancel_.store(false);
  TakeCredential(credential);
  // The exchange blocks: it runs on an engine worker, and its user record ends the login.
  AuthTask* task = new AuthTask(this, m_hWnd, credential,
                                [this](const LoginCredential& c) { return AuthUser(c); },
                                [this] { PostLoginFailed(); });
  task->Execute(0);
  return TRUE;
}

void Tessel::TakeCredential(const LoginCredential& credential) {
  account_ = credential.account;
  password_ = LoginPasswordText(credential);
  ClearProfile();
}

// Touches nothing of the core's own: the user-interface thread reads it all the while, and takes
// the user's id and profile from the record posted here.
BOOL Tessel::AuthUser(const LoginCredential& credential) {
  auto user = boost::make_shared<UserRecord>();
  const BOOL accepted = AuthenticateAccount(rootServers_, credential.account, LoginPasswordText(credential), *user);
  PostDataToSelf(user);
  return accepted;
}

BOOL Tessel::BindUser(int userId, const wchar_t* token) {
  // A web page or a URL command logs a user in only while nobody is: a page shown to the logged-in
  // user must not be able to swap that login for another.
  if (state_.load() != kOffline) return FALSE;
  InitRootAddr(std::wstring());
  loginProgress_.store(kProgressAuthenticating);
  SetState(kLoggingIn, 0);
  // A login cancelled before must not end this one.
  loginCancel_.store(false);
  auto user = boost::make_shared<UserRecord>();
  user->user_id = userId;
  if (userId > 0 && RootExecute(*user) && user->user_id > 0) {
    userId_ = user->user_id;
    token_ = token ? token : L"";
    CLogHelper::Log(8, L"Tessel::AuthUser()", L" User[%ls] Auth Success uid[%d] - END", account_.c_str(),
                    userId_);
    PostDataToSelf(user);
    return TRUE;
  }
  // The token is a credential: it stays out of the log.
  CLogHelper::Log(8, L"Tessel::BindUser()", L" User[%d]Auth Failed - END", userId);
  user->user_id = 0;
  PostDataToSelf(user);
  return FALSE;
}

void Tessel::PostLoginFailed() { PostDataToSelf(boost::make_shared<UserRecord>()); }

void Tessel::ClearProfile() {
  userId_ = 0;
  fullname_.clear();
  personmsg_.clear();
  extraProfile_.clear();
}

// Claimed on success only: a refused login goes on to the login windows, which tell the user.
BOOL Tessel::OnRootData_GetUser3(SmartData::IData* data) {
  const auto* user = dynamic_cast<const UserRecord*>(data);
  if (!user) return FALSE;
  if (user->user_id < 1) {
    ClearProfile();
    loginProgress_.store(0);
    SetState(kOffline, 1);
    return FALSE;
  }
  userId_ = user->user_id;
  account_ = TrimmedLower(account_);
  emailAddr_ = user->email_addr;
  mobile_ = user->mobile;
  innerId_ = user->inner_id;
  fullname_ = user->fullname;
  realname_ = user->realname;
  personmsg_ = user->personmsg;
  moreInfo_ = ParseKeyValueXml(user->moreinfo);
  ownStatus_ = 0;
  flags_ = user->flags;
  roles_ = user->roles;
  clientId_ = CTools::MakeClientId(static_cast<BYTE>(GetAppConfig()->GetInt(L"version", L"inner", 0)));
  CLogHelper::Log(8, L"Tessel::InitClient()", L"Start!!");
  OpenDatabase();
  return TRUE;
}
