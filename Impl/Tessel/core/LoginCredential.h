// What a password login is given: the account and either the password as the user typed it or the
// MD5 text that an earlier login remembered, marked as such by whoever read it back.
#pragma once

#include <string>

struct LoginCredential {
  std::wstring account;
  std::wstring password;
  bool remembered = false;  // `password` is the remembered MD5 text, not what the user typed
};

// The password text the directory server checks: the MD5 text of a typed password (whatever its
// length), a remembered one as it is.
std::wstring LoginPasswordText(const LoginCredential& credential);
