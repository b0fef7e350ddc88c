// A user seen on the local network (table tNeighbor; key user_id).
#pragma once

#include <cstdint>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tNeighbor : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("user_id", r.user_id, kKey);
    v("inner_ip", r.inner_ip);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t user_id = 0;
  int32_t inner_ip = 0;  // the neighbour's IPv4 address on the local network
};

}  // namespace DB
