// What the user rows (a contact, a group member, a department member) hold alike: the profile the
// directory sends and the presence the messenger servers report. The members are the columns of
// the same names in each of those tables, with the same types.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/RowColumns.h"

namespace DB {

struct UserProfile {
  std::wstring email;  // the e-mail the user logs in with
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring moreinfo;
  std::wstring avatar;
  int32_t flags = 0;
  int32_t roles = 0;
  bool online = false;
  int16_t status = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;  // the messenger server the user is logged in at
  double regist_time = 0;
  double login_time = 0;
  std::wstring mac_addr;
  int32_t device = 0;

  // The presence columns, which every user table ends its profile with, in this order.
  template <class S, class V>
  static void PresenceColumns(S& r, V& v) {
    v("online", r.online);
    v("status", r.status);
    v("msgrsvr_id", r.msgrsvr_id);
    v("entry_addr", r.entry_addr);
    v("regist_time", r.regist_time);
    v("login_time", r.login_time);
    v("mac_addr", r.mac_addr);
    v("device", r.device);
  }
};

}  // namespace DB
