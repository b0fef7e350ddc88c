// One file the user handled (table tFileHistory, no key; looked up by path and kind).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tFileHistory : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // Keyed by the path alone: rewrites name, time and kind of every entry of that path.
  void Update(IBPP::Statement& st) override;
  // Removes the entries of the row's path and kind.
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("file_path", r.file_path, kKey);
    v("file_name", r.file_name);
    v("file_time", Time(r.file_time));
    v("file_type", r.file_type);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  std::wstring file_path;
  std::wstring file_name;
  __time64_t file_time = 0;
  int32_t file_type = 0;  // kind of entry
};

}  // namespace DB
