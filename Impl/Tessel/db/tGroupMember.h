// A member of one of the user's groups (table tGroupMember; key group_id and user_id). The
// members mean what the same-named members of tFriend mean.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"

namespace DB {

class tGroupMember : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // Removes every member of the group in a transaction of its own; a failure is logged under
  // "tGroupMember::DeleteByGroup()" and raised again.
  static void DeleteByGroup(int groupId);

  int32_t group_id = 0;
  int32_t user_id = 0;
  std::wstring email;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring showname;  // the member's display name in the group
  std::wstring moreinfo;
  std::wstring avatar;
  int32_t group_role = 0;
  int32_t flags = 0;
  int32_t roles = 0;
  int32_t settings = 0;
  bool online = false;
  int16_t status = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  double regist_time = 0;
  double login_time = 0;
  std::wstring mac_addr;
  int32_t device = 0;
};

}  // namespace DB
