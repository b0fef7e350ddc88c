// One chat message (table tMessage; key msg_id). Its Delete removes the whole conversation the
// message belongs to (same peer and kind), which is what the history windows clear.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Tessel/db/ITable.h"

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
