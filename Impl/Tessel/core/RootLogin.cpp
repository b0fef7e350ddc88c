#include "Tessel/core/RootLogin.h"

#include "Common/LogHelper.h"
#include "Tessel/core/RootServerList.h"

BOOL AuthenticateAccount(RootServerList& servers, const std::wstring& account,
                         const std::wstring& passwordText, ROOT::GetUser3T<ROOT::RootData>& user) {
  // Nobody is logged in while this runs: failures are reported under user 0.
  const int ownUser = 0;
  ROOT::AuthUserT<ROOT::RootData> auth;
  auth.account = account;
  auth.password = passwordText;
  user.Reset();
  if (servers.Execute(auth, ownUser) && auth.user >= 1) {
    user.user_id = auth.user;
    if (servers.Execute(user, ownUser) && user.user_id >= 1) {
      CLogHelper::Log(8, L"Tessel::AuthUser()", L" User[%ls] Auth Success uid[%d] - END",
                      account.c_str(), user.user_id);
      return TRUE;
    }
  }
  CLogHelper::Log(8, L"Tessel::AuthUser()", L" User[%ls] Auth Failed - END", account.c_str());
  user.user_id = 0;
  return FALSE;
}
