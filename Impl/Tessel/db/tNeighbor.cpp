#include "Tessel/db/tNeighbor.h"

#include "Tessel/db/RowFind.h"

namespace DB {

void tNeighbor::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tNeighbor(user_id,inner_ip)\tvalues(?,?)\t");
  st->Set(1, user_id);
  st->Set(2, inner_ip);
  st->Execute();
}

void tNeighbor::Update(IBPP::Statement& st) {
  st->Prepare("update tNeighbor set inner_ip=? where user_id=? ");
  st->Set(1, inner_ip);
  st->Set(2, user_id);
  st->Execute();
}

void tNeighbor::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tNeighbor where user_id=? ");
  st->Set(1, user_id);
  st->Execute();
}

void tNeighbor::Fetch(IBPP::Statement& st) {
  st->Get(1, user_id);
  st->Get(2, inner_ip);
}

bool tNeighbor::Find(IBPP::Statement& st) {
  st->Prepare("select * from tNeighbor where user_id=? ");
  st->Set(1, user_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
