// An information notice from the directory server (table tInfo, no key; looked up by info_uuid).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tInfo : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // Changes only the read flag and the flag value, of the notices of the row's kind and uuid.
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("info_id", r.info_id);
    v("info_uuid", r.info_uuid, kKey);
    v("from_id", r.from_id);
    v("to_id", r.to_id);
    v("info_tp", r.info_tp);
    v("from_name", r.from_name);
    v("info_title", r.info_title);
    v("context", r.context);
    v("url", r.url);
    v("read", r.read);
    v("flag", r.flag);
    v("create_time", Time(r.create_time));
    v("info_time", Time(r.info_time));
  }
  static const char kInsertText[];
  static const char kUpdateText[];
  // What the update sets, then what it selects by, in the text's order.
  static const char* const kUpdateColumns[4];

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
