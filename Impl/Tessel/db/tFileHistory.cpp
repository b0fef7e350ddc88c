#include "Tessel/db/tFileHistory.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tFileHistory::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tFileHistory(file_path, file_name, file_time, file_type)values(?,?,?,?)");
  BindText(st, 1, file_path);
  BindText(st, 2, file_name);
  BindTime(st, 3, file_time);
  st->Set(4, file_type);
  st->Execute();
}

void tFileHistory::Update(IBPP::Statement& st) {
  st->Prepare("update tFileHistory set file_name=?, file_time=?, file_type=?where file_path=? ");
  BindText(st, 1, file_name);
  BindTime(st, 2, file_time);
  st->Set(3, file_type);
  BindText(st, 4, file_path);
  st->Execute();
}

void tFileHistory::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFileHistory where file_path=? and file_type=? ");
  BindText(st, 1, file_path);
  st->Set(2, file_type);
  st->Execute();
}

void tFileHistory::Fetch(IBPP::Statement& st) {
  file_path = ReadText(st, 1);
  file_name = ReadText(st, 2);
  file_time = ReadTime(st, 3);
  st->Get(4, file_type);
}

bool tFileHistory::Find(IBPP::Statement& st) {
  st->Prepare("select * from tFileHistory where file_path=? and file_type=?");
  BindText(st, 1, file_path);
  st->Set(2, file_type);
  return ExecuteFind(st, *this);
}

}  // namespace DB
