// A department of the user's organisation (table tDepartment).
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tDepartment : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  // By department_id when it is 1 or more, else by department_name; false without a statement
  // when neither.
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("department_id", r.department_id, kKey);
    v("parent_id", r.parent_id);
    v("department_name", r.department_name);
    v("department_descp", r.department_descp);
    v("department_tp", r.department_tp);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t department_id = 0;
  int32_t parent_id = 0;  // 0 for a top-level department
  std::wstring department_name;
  std::wstring department_descp;
  int32_t department_tp = 0;
};

}  // namespace DB
