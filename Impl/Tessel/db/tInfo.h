// An information notice from the directory server (table tInfo, no key; looked up by info_uuid).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"

namespace DB {

class tInfo : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // Changes only the read flag and the flag value, of the notices of the row's kind and uuid.
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  int32_t info_id = 0;
  std::wstring info_uuid;
  int32_t from_id = 0;
  int32_t to_id = 0;
  int32_t info_tp = 0;  // kind of notice
  std::wstring from_name;
  __time64_t create_time = 0;
  __time64_t info_time = 0;
  std::wstring info_title;
  std::wstring context;
  std::wstring url;
  bool read = false;
  int32_t flag = 0;
};

}  // namespace DB
