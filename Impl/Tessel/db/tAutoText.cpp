#include "Tessel/db/tAutoText.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tAutoText::kInsertText[] =
    "insert into tAutoText(selected, auto_text)\tvalues(?,?)";

const char tAutoText::kUpdateText[] =
    "update tAutoText set selected=?where auto_text=? ";

void tAutoText::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tAutoText::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tAutoText::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tAutoText where auto_text=? ");
  BindText(st, 1, auto_text);
  st->Execute();
}

void tAutoText::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tAutoText::Find(IBPP::Statement& st) {
  st->Prepare("select * from tAutoText where auto_text=? ");
  BindText(st, 1, auto_text);
  return ExecuteFind(st, *this);
}

}  // namespace DB
