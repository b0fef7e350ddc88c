// A meeting the user joined (table tMeeting; key meet_id).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tMeeting : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("meet_id", r.meet_id, kKey);
    v("meet_name", r.meet_name);
    v("join_time", Time(r.join_time));
    v("duration", r.duration);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t meet_id = 0;
  std::wstring meet_name;
  __time64_t join_time = 0;
  int32_t duration = 0;  // in the meeting manager's unit
};

}  // namespace DB
