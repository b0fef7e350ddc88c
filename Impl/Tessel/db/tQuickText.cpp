#include "Tessel/db/tQuickText.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tQuickText::kInsertText[] = "insert into tQuickText(quick_text)\tvalues(?)\t";

void tQuickText::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tQuickText::Update(IBPP::Statement&) {}

void tQuickText::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tQuickText where quick_text=? ");
  BindKeyColumns(st, *this);
  st->Execute();
}

void tQuickText::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tQuickText::Find(IBPP::Statement& st) {
  st->Prepare("select * from tQuickText where quick_text=? ");
  BindKeyColumns(st, *this);
  return ExecuteFind(st, *this);
}

}  // namespace DB
