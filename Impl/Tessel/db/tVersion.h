// A row of tVersion: the schema version a table of the local database was created with.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tVersion : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("name", r.name, kKey);
    v("tver", r.tver);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  std::wstring name;  // the table's registered name
  int32_t tver = 0;
};

}  // namespace DB
