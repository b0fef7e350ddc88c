// A contact of the user (table tFriend). A contact that a friend-list reload did not return stays
// stored with valid cleared; a Find looks only among rows of the probe's own valid flag.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"
#include "Tessel/db/UserProfile.h"

namespace DB {

class tFriend : public ITable, public UserProfile {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  // Keyed by the first of friend_id (not 0), email, inner_id, email_addr, mobile that is set;
  // false without touching the statement when none is.
  bool Find(IBPP::Statement& st) override;

  // The columns in table order, from the key on.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("friend_id", r.friend_id, kKey);
    v("email", r.email);
    v("email_addr", r.email_addr);
    v("mobile", r.mobile);
    v("inner_id", r.inner_id);
    v("nickname", r.nickname);
    v("flags", r.flags);
    v("roles", r.roles);
    v("symbol", r.symbol);
    v("mirror", r.mirror);
    v("cataname", r.cataname);
    v("fullname", r.fullname);
    v("realname", r.realname);
    v("personmsg", r.personmsg);
    v("moreinfo", r.moreinfo);
    v("avatar", r.avatar);
    PresenceColumns(r, v);
    v("msg_cnt", r.msg_cnt);
    v("active_time", Time(r.active_time));
    v("valid", r.valid);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t friend_id = 0;
  std::wstring email_addr;  // a further e-mail address
  std::wstring mobile;
  std::wstring inner_id;
  std::wstring nickname;  // the user's remark name for the contact
  int16_t symbol = 0;
  int16_t mirror = 0;
  std::wstring cataname;  // the friend category the contact is filed under
  std::wstring realname;
  int32_t msg_cnt = 0;          // unread messages from the contact
  __time64_t active_time = 0;  // last activity with the contact
  bool valid = true;            // in the current friend list
};

}  // namespace DB
