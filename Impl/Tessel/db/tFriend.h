// A contact of the user (table tFriend). A contact that a friend-list reload did not return stays
// stored with valid cleared; a Find looks only among rows of the probe's own valid flag.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"

namespace DB {

class tFriend : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  // Keyed by the first of friend_id (not 0), email, inner_id, email_addr, mobile that is set;
  // false without touching the statement when none is.
  bool Find(IBPP::Statement& st) override;

  int32_t friend_id = 0;
  std::wstring email;       // the e-mail the contact logs in with
  std::wstring email_addr;  // a further e-mail address
  std::wstring mobile;
  std::wstring inner_id;
  std::wstring nickname;  // the user's remark name for the contact
  int32_t flags = 0;
  int32_t roles = 0;
  int16_t symbol = 0;
  int16_t mirror = 0;
  std::wstring cataname;  // the friend category the contact is filed under
  std::wstring fullname;
  std::wstring realname;
  std::wstring personmsg;
  std::wstring moreinfo;
  std::wstring avatar;
  bool online = false;
  int16_t status = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  double regist_time = 0;
  double login_time = 0;
  std::wstring mac_addr;
  int32_t device = 0;
  int32_t msg_cnt = 0;          // unread messages from the contact
  __time64_t active_time = 0;  // last activity with the contact
  bool valid = true;            // in the current friend list
};

}  // namespace DB
