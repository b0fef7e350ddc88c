#include "Tessel/db/tNeighbor.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tNeighbor::kInsertText[] =
    "insert into tNeighbor(user_id,inner_ip)\tvalues(?,?)\t";

const char tNeighbor::kUpdateText[] =
    "update tNeighbor set inner_ip=? where user_id=? ";

void tNeighbor::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tNeighbor::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tNeighbor::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tNeighbor where user_id=? ");
  st->Set(1, user_id);
  st->Execute();
}

void tNeighbor::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tNeighbor::Find(IBPP::Statement& st) {
  st->Prepare("select * from tNeighbor where user_id=? ");
  st->Set(1, user_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
