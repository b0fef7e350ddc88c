// A server entry point of the system (table tEntry; key entry_addr, stored as "a.b.c.d:port";
// a stored "host:port" is resolved when read).
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace DB {

class tEntry : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  // A stored address that does not read as one (no colon, a bad port, a host that does not
  // resolve) leaves entry_addr as it was; the other columns are read all the same.
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("entry_addr", Address(r.entry_addr), kKey);
    v("server_id", r.server_id);
    v("isp_id", r.isp_id);
    v("entry_type", r.entry_type);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  Netlib::SocketAddress entry_addr;
  int16_t server_id = 0;  // the server the entry belongs to
  int16_t isp_id = 0;     // the network provider the entry serves
  std::wstring entry_type;  // kind of server ("MSGR", "STUN", ...)
};

}  // namespace DB
