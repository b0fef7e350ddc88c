// A group the user belongs to (table tGroup).
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tGroup : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  // By group_id when it is 1 or more, else by group_name; false without a statement when neither.
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("group_id", r.group_id, kKey);
    v("group_name", r.group_name);
    v("group_descp", r.group_descp);
    v("group_flags", r.group_flags);
    v("group_msg", r.group_msg);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t group_id = 0;
  std::wstring group_name;
  std::wstring group_descp;
  int32_t group_flags = 0;
  int32_t group_msg = 0;  // unread group messages
};

}  // namespace DB
