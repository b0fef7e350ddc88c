// A presence the messenger server brought during this login. It is newer than what a directory
// reply fetched afterwards remembers, and it may come before the rows of its user exist (on a
// first login the friend list is fetched after the client announced itself), so the manager
// keeps it until the user goes offline or the login ends, and every reply's rows take it over.
#pragma once

#include <string>

#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"

struct HeardPresence {
  MSGR::OnlineProfile profile;
  bool hasDevice = false;  // an Online2 record, with the user's device
  std::wstring mac;
  int device = 0;
};

template <class Row>
void ApplyPresence(Row& row, const HeardPresence& p) {
  row.fullname = p.profile.fullname;
  row.personmsg = p.profile.personmsg;
  row.moreinfo = p.profile.moreinfo;
  row.online = true;
  row.status = static_cast<int16_t>(static_cast<int8_t>(p.profile.status));
  row.msgrsvr_id = p.profile.msgrsvr_id;
  row.entry_addr = p.profile.entry_addr;
  MsgrEvents::FillEntryAddress(row.entry_addr, row.msgrsvr_id);
  if (!p.hasDevice) return;
  row.mac_addr = p.mac;
  row.device = p.device;
}
