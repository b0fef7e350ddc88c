// A group the user belongs to (table tGroup).
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"

namespace DB {

class tGroup : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  // By group_id when it is 1 or more, else by group_name; false without a statement when neither.
  bool Find(IBPP::Statement& st) override;

  int32_t group_id = 0;
  std::wstring group_name;
  std::wstring group_descp;
  int32_t group_flags = 0;
  int32_t group_msg = 0;  // unread group messages
};

}  // namespace DB
