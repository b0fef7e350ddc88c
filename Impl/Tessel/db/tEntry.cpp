#include "Tessel/db/tEntry.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tEntry::kInsertText[] = "insert into tEntry(entry_addr,server_id,isp_id,entry_type) values(?,?,?,?)  ";

const char tEntry::kUpdateText[] = "update tEntry set server_id=?,isp_id=?,entry_type=? where entry_addr=? ";

void tEntry::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tEntry::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tEntry::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tEntry where entry_addr=? ");
  BindKeyColumns(st, *this);
  st->Execute();
}

void tEntry::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tEntry::Find(IBPP::Statement& st) {
  st->Prepare("select * from tEntry where entry_addr=? ");
  BindKeyColumns(st, *this);
  return ExecuteFind(st, *this);
}

}  // namespace DB
