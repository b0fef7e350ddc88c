// Login against the directory servers.
#include "Tessel/core/Tessel.h"

// The user record of the directory server comes with the login; unclaimed, the modules get it.
BOOL Tessel::OnRootData_GetUser3(SmartData::IData*) { return FALSE; }

BOOL Tessel::BindUser(int, const wchar_t*) {
  // A web page or a URL command logs a user in only while nobody is: a page shown to the logged-in
  // user must not be able to swap that login for another.
  if (state_.load() != kOffline) return FALSE;
  // Asking the directory server for the user comes with the login; until then none starts.
  return FALSE;
}
