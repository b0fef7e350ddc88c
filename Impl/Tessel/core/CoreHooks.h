// What the core asks of the managers above it without naming them; the client's wiring fills it
// in at start-up. Unset (a program that runs the core alone), the core knows no user and no
// stored server entry.
#pragma once

#include <functional>
#include <vector>

#include "Tessel/db/tEntry.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/engine/SocketAddress.h"

struct CoreHooks {
  // The user with the row's id or e-mail, stored or as the directory server knows it; false for
  // a user nobody knows.
  std::function<bool(DB::tFriend& row)> findUser;
  // The stored server entries of the type ("MSGR", "TRAN") in server order.
  std::function<std::vector<DB::tEntry>(const wchar_t* type)> entriesOfType;
  // Fetches the contacts' presence and the messages since the newest stored one again (after the
  // messenger server forgot this client for a while).
  std::function<void()> reloadContacts;
  // The address the messenger server announced for the user (the server the user is logged in
  // at, from the user's presence); false when none is known.
  std::function<bool(int user, Netlib::SocketAddress& address)> announcedAddress;
};

CoreHooks& GetCoreHooks();
