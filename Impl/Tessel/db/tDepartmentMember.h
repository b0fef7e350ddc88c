// A member of a department (table tDepartmentMember; key department_id and user_id). The shared
// members mean what they mean in tGroupMember.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/UserProfile.h"

namespace DB {

class tDepartmentMember : public ITable, public UserProfile {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order, from the key on.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("department_id", r.department_id, kKey);
    v("user_id", r.user_id, kKey);
    v("email", r.email);
    v("fullname", r.fullname);
    v("personmsg", r.personmsg);
    v("username", r.username);
    v("usertitle", r.usertitle);
    v("moreinfo", r.moreinfo);
    v("avatar", r.avatar);
    v("department_role", r.department_role);
    v("flags", r.flags);
    v("roles", r.roles);
    v("settings", r.settings);
    PresenceColumns(r, v);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t department_id = 0;
  int32_t user_id = 0;
  std::wstring username;
  std::wstring usertitle;  // the member's title in the organisation
  int32_t department_role = 0;
  int32_t settings = 0;
};

}  // namespace DB
