// The authentication exchange of a password login with the directory servers.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/root/RootMessagesUser.h"

class RootServerList;

// Sends "AuthUser" with the account and password text and, when the server accepts it (a user
// number of 1 or more), "GetUser3" with that number. TRUE with the profile in `user`; FALSE with
// user.user_id 0. Logs the account and the user number only, never the password text.
BOOL AuthenticateAccount(RootServerList& servers, const std::wstring& account,
                         const std::wstring& passwordText, ROOT::GetUser3T<ROOT::RootData>& user);
