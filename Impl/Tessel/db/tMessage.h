// One chat message (table tMessage; key msg_id). Its Delete removes the whole conversation the
// message belongs to (same peer and kind), which is what the history windows clear.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tMessage : public ITable {
 public:
  // A message already stored under its msg_id is not written again: the row then holds the
  // stored values instead.
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("msg_id", r.msg_id, kKey);
    v("msg_tp", r.msg_tp);
    v("peer_id", r.peer_id);
    v("from_id", r.from_id);
    v("to_id", r.to_id);
    v("from_name", r.from_name);
    v("to_name", r.to_name);
    v("msg_time", Time(r.msg_time));
    v("context", r.context);
    v("is_read", r.is_read);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t msg_tp = 0;  // kind of conversation
  std::wstring msg_id;
  int32_t peer_id = 0;  // the other side of the conversation (contact or group id)
  int32_t from_id = 0;
  int32_t to_id = 0;
  std::wstring from_name;
  std::wstring to_name;
  __time64_t msg_time = 0;
  std::wstring context;  // the message body
  bool is_read = false;
};

}  // namespace DB
