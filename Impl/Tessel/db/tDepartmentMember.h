// A member of a department (table tDepartmentMember; key department_id and user_id). The shared
// members mean what they mean in tGroupMember.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"

namespace DB {

class tDepartmentMember : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // Declared in the order callers know; the columns are in table order (see the .cpp).
  int32_t department_id = 0;
  int32_t user_id = 0;
  std::wstring email;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring moreinfo;
  int32_t flags = 0;
  int32_t roles = 0;
  int32_t settings = 0;
  bool online = false;
  int16_t status = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  double regist_time = 0;
  double login_time = 0;
  std::wstring username;
  std::wstring usertitle;  // the member's title in the organisation
  std::wstring avatar;
  int32_t department_role = 0;
  std::wstring mac_addr;
  int32_t device = 0;
};

}  // namespace DB
