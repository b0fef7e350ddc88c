// A meeting the user joined (table tMeeting; key meet_id).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"

namespace DB {

class tMeeting : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  int32_t meet_id = 0;
  std::wstring meet_name;
  __time64_t join_time = 0;
  int32_t duration = 0;  // in the meeting manager's unit
};

}  // namespace DB
