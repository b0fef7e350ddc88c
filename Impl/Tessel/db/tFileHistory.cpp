#include "Tessel/db/tFileHistory.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tFileHistory::kInsertText[] =
    "insert into tFileHistory(file_path, file_name, file_time, file_type)values(?,?,?,?)";

const char tFileHistory::kUpdateText[] =
    "update tFileHistory set file_name=?, file_time=?, file_type=?where file_path=? ";

void tFileHistory::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tFileHistory::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tFileHistory::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFileHistory where file_path=? and file_type=? ");
  BindText(st, 1, file_path);
  st->Set(2, file_type);
  st->Execute();
}

void tFileHistory::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tFileHistory::Find(IBPP::Statement& st) {
  st->Prepare("select * from tFileHistory where file_path=? and file_type=?");
  BindText(st, 1, file_path);
  st->Set(2, file_type);
  return ExecuteFind(st, *this);
}

}  // namespace DB
