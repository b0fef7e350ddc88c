// The login the user asked the client to remember: the account and the core's own form of its
// password (Tessel::GetPassword, which a login takes back), kept in the desktop's secret store,
// never in the settings. Where no secret service answers nothing is remembered, and the login
// window tells the user so. A password that an earlier version kept in [config] "pwd" moves into
// the store the first time the login is read, and leaves the settings whether it could be moved
// or not.
#pragma once

#include <string>

namespace RememberedLogin {

struct Login {
  std::wstring account;
  std::wstring password;
};

// False when the secret store did not take it.
bool Store(const std::wstring& account, const std::wstring& password);
// An empty login when none is remembered or the store does not answer.
Login Load();
void Forget();
// Whether a secret store answers, for the login window to tell.
bool Available();

}  // namespace RememberedLogin
