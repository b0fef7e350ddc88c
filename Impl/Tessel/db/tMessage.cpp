#include "Tessel/db/tMessage.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tMessage::Insert(IBPP::Statement& st) {
  // Written first and looked up only when the key is taken: a history stores thousands of rows,
  // nearly all of them new, and a look-up before each would double the work.
  st->Prepare(
      "insert into tMessage(msg_id, msg_tp, peer_id,from_id,to_id,from_name,to_name,msg_time, context, is_read)"
      "\tvalues(?,?,?,?,?,?,?,?,?,?)\t");
  BindText(st, 1, msg_id);
  st->Set(2, msg_tp);
  st->Set(3, peer_id);
  st->Set(4, from_id);
  st->Set(5, to_id);
  BindText(st, 6, from_name);
  BindText(st, 7, to_name);
  BindTime(st, 8, msg_time);
  BindText(st, 9, context);
  st->Set(10, is_read);
  try {
    st->Execute();
  } catch (const IBPP::SQLException& e) {
    if (!IsDuplicateKey(e)) throw;
    Find(st);
  }
}

void tMessage::Update(IBPP::Statement& st) {
  st->Prepare(
      "update tMessage set msg_tp=?, peer_id=?,from_id=?,to_id=?,from_name=?,to_name=?,msg_time=?,context=?,"
      "is_read=? where msg_id=? ");
  st->Set(1, msg_tp);
  st->Set(2, peer_id);
  st->Set(3, from_id);
  st->Set(4, to_id);
  BindText(st, 5, from_name);
  BindText(st, 6, to_name);
  BindTime(st, 7, msg_time);
  BindText(st, 8, context);
  st->Set(9, is_read);
  BindText(st, 10, msg_id);
  st->Execute();
}

void tMessage::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tMessage where peer_id=? and msg_tp=? ");
  st->Set(1, peer_id);
  st->Set(2, msg_tp);
  st->Execute();
}

void tMessage::Fetch(IBPP::Statement& st) {
  msg_id = ReadText(st, 1);
  st->Get(2, msg_tp);
  st->Get(3, peer_id);
  st->Get(4, from_id);
  st->Get(5, to_id);
  from_name = ReadText(st, 6);
  to_name = ReadText(st, 7);
  msg_time = ReadTime(st, 8);
  context = ReadText(st, 9);
  st->Get(10, is_read);
}

bool tMessage::Find(IBPP::Statement& st) {
  st->Prepare("select * from tMessage where msg_id=? ");
  BindText(st, 1, msg_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
