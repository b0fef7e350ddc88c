// The login form's hand-over to the core, shared by the login window and the main window's login
// box: validation, the login name, the configuration writes and Tessel::Login. Also the one
// institution list of the process, which both windows show.
#pragma once

#include <string>

#include "Common/SPItemList.h"

struct LoginForm {
  std::wstring account;      // as typed, without an institution suffix
  std::wstring password;     // as typed, or the core's remembered form (see `remembered`)
  std::wstring institution;  // the chosen institution's id, empty for none
  std::wstring autoPwd;      // the values of the two check boxes ("true" when on)
  std::wstring autoLogin;
  bool remembered = false;   // `password` is the core's remembered form, not typed text
};

struct LoginSubmission {
  int result = 0;            // 1 when the core started the login
  std::wstring alertKey;     // the language key of a validation failure, empty otherwise
  std::wstring loginName;    // what the core was given
  std::wstring domain;
  std::wstring fileServer;
};

// The process's institution list, created on first use.
CSPItemList& GetInstitutionList();
// The local copy of the list, "ins.xml" in the configuration folder of user 0.
std::wstring GetInstitutionListPath();
// Downloads the list from [url] ins into the local copy, else reads the copy there.
bool LoadInstitutionList();

// The account followed by "@" and the institution's suffix unless it already is an e-mail address.
std::wstring MakeLoginName(const std::wstring& account, const std::wstring& suffix);
// The account with a trailing "@<suffix>" removed (at least one character must stay).
std::wstring StripInstitutionSuffix(const std::wstring& account, const std::wstring& suffix);

// The page of an outside account service ([url] `key`) with its placeholders filled in, never with
// the user's secrets: they are the system's, and the service is not. Empty when not configured.
std::wstring OutsideServiceUrl(const wchar_t* key);

// Validates the form and hands the login to the core. On a validation failure nothing is written
// to the configuration.
LoginSubmission SubmitLogin(const LoginForm& form);
