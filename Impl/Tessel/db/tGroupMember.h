// A member of one of the user's groups (table tGroupMember; key group_id and user_id). The
// members mean what the same-named members of tFriend mean.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/UserProfile.h"

namespace DB {

class tGroupMember : public ITable, public UserProfile {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // Removes every member of the group in a transaction of its own; a failure is logged under
  // "tGroupMember::DeleteByGroup()" and raised again.
  static void DeleteByGroup(int groupId);

  // The columns in table order, from the key on.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("group_id", r.group_id, kKey);
    v("user_id", r.user_id, kKey);
    v("email", r.email);
    v("fullname", r.fullname);
    v("personmsg", r.personmsg);
    v("showname", r.showname);
    v("moreinfo", r.moreinfo);
    v("avatar", r.avatar);
    v("group_role", r.group_role);
    v("flags", r.flags);
    v("roles", r.roles);
    v("settings", r.settings);
    PresenceColumns(r, v);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t group_id = 0;
  int32_t user_id = 0;
  std::wstring showname;  // the member's display name in the group
  int32_t group_role = 0;
  int32_t settings = 0;
};

}  // namespace DB
