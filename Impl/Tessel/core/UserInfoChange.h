// The own profile's texts and friend-authentication value on the directory servers. Every page
// that changes one of them sends the others as the core holds them, so no change undoes another.
#pragma once

#include <string>

// Sends "ChangeUserInfo" with the own id, full name and status, `personmsg` and `flags` (the
// friend-authentication value, which the core keeps as the user's flags); blocks until the
// directory servers answered. TRUE when they took it.
bool SendUserInfoChange(const std::wstring& personmsg, int flags);
// From the settings pages, which close at once and never wait for the servers: when `value`
// differs from the core's, it goes to the directory servers on an engine worker; once they took
// it the core keeps it, and when none did the user is told in a notification.
void ChangeFriendAuth(int value);

// Asks the directory servers for the own profile (GetUser3) on an engine worker and takes its full
// name and personal message into the core, which announces a change. A reply without the user
// (the server does not know it) must not blank the texts the core holds.
void RefreshOwnProfile();
