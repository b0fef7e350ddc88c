#include "Tessel/db/tAutoText.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tAutoText::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tAutoText(selected, auto_text)\tvalues(?,?)");
  st->Set(1, selected);
  BindText(st, 2, auto_text);
  st->Execute();
}

void tAutoText::Update(IBPP::Statement& st) {
  st->Prepare("update tAutoText set selected=?where auto_text=? ");
  st->Set(1, selected);
  BindText(st, 2, auto_text);
  st->Execute();
}

void tAutoText::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tAutoText where auto_text=? ");
  BindText(st, 1, auto_text);
  st->Execute();
}

void tAutoText::Fetch(IBPP::Statement& st) {
  st->Get(1, selected);
  auto_text = ReadText(st, 2);
}

bool tAutoText::Find(IBPP::Statement& st) {
  st->Prepare("select * from tAutoText where auto_text=? ");
  BindText(st, 1, auto_text);
  return ExecuteFind(st, *this);
}

}  // namespace DB
