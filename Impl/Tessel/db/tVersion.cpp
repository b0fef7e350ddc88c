#include "Tessel/db/tVersion.h"

#include "Tessel/db/RowBinding.h"

namespace DB {

void tVersion::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tVersion(name,tver)\tvalues(?,?) ");
  BindText(st, 1, name);
  st->Set(2, tver);
  st->Execute();
}

void tVersion::Update(IBPP::Statement& st) {
  st->Prepare("update tVersion set tver=? where name=? ");
  st->Set(1, tver);
  BindText(st, 2, name);
  st->Execute();
}

void tVersion::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tVersion where name=? ");
  BindText(st, 1, name);
  st->Execute();
}

void tVersion::Fetch(IBPP::Statement& st) {
  name = ReadText(st, 1);
  st->Get(2, tver);
}

bool tVersion::Find(IBPP::Statement& st) {
  st->Prepare("select * from tVersion where name=? ");
  BindText(st, 1, name);
  st->Execute();
  if (!st->Fetch()) return false;
  Fetch(st);
  return true;
}

}  // namespace DB
