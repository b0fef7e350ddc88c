#include "Tessel/db/tQuickText.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tQuickText::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tQuickText(quick_text)\tvalues(?)\t");
  BindText(st, 1, quick_text);
  st->Execute();
}

void tQuickText::Update(IBPP::Statement&) {}

void tQuickText::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tQuickText where quick_text=? ");
  BindText(st, 1, quick_text);
  st->Execute();
}

void tQuickText::Fetch(IBPP::Statement& st) { quick_text = ReadText(st, 1); }

bool tQuickText::Find(IBPP::Statement& st) {
  st->Prepare("select * from tQuickText where quick_text=? ");
  BindText(st, 1, quick_text);
  return ExecuteFind(st, *this);
}

}  // namespace DB
