#include "Tessel/db/tVersion.h"

#include "Tessel/db/RowBinding.h"

namespace DB {

const char tVersion::kInsertText[] =
    "insert into tVersion(name,tver)\tvalues(?,?) ";

const char tVersion::kUpdateText[] =
    "update tVersion set tver=? where name=? ";

void tVersion::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tVersion::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tVersion::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tVersion where name=? ");
  BindText(st, 1, name);
  st->Execute();
}

void tVersion::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tVersion::Find(IBPP::Statement& st) {
  st->Prepare("select * from tVersion where name=? ");
  BindText(st, 1, name);
  st->Execute();
  if (!st->Fetch()) return false;
  Fetch(st);
  return true;
}

}  // namespace DB
