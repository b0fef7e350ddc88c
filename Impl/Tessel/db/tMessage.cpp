#include "Tessel/db/tMessage.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tMessage::kInsertText[] =
    "insert into tMessage(msg_id, msg_tp, peer_id,from_id,to_id,from_name,to_name,msg_time, context, is_read)"
    "\tvalues(?,?,?,?,?,?,?,?,?,?)\t";

const char tMessage::kUpdateText[] =
    "update tMessage set msg_tp=?, peer_id=?,from_id=?,to_id=?,from_name=?,to_name=?,msg_time=?,context=?,"
    "is_read=? where msg_id=? ";

void tMessage::Insert(IBPP::Statement& st) {
  // Written first and looked up only when the key is taken: a history stores thousands of rows,
  // nearly all of them new, and a look-up before each would double the work.
  st->Prepare(kInsertText);
  BindAllColumns(st, *this);
  try {
    st->Execute();
  } catch (const IBPP::SQLException& e) {
    if (!IsDuplicateKey(e)) throw;
    Find(st);
  }
}

void tMessage::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tMessage::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tMessage where peer_id=? and msg_tp=? ");
  st->Set(1, peer_id);
  st->Set(2, msg_tp);
  st->Execute();
}

void tMessage::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tMessage::Find(IBPP::Statement& st) {
  st->Prepare("select * from tMessage where msg_id=? ");
  BindText(st, 1, msg_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
