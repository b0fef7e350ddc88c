// One file the user handled (table tFileHistory, no key; looked up by path and kind).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"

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

  std::wstring file_path;
  std::wstring file_name;
  __time64_t file_time = 0;
  int32_t file_type = 0;  // kind of entry
};

}  // namespace DB
