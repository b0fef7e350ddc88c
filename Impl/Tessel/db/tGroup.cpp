#include "Tessel/db/tGroup.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tGroup::kInsertText[] =
    "insert into tGroup(group_id,group_name,group_descp,group_flags, group_msg) values(?,?,?,?,?)\t";

const char tGroup::kUpdateText[] =
    "update tGroup set group_name=?,group_descp=?,group_flags=?, group_msg=? where group_id=? ";

void tGroup::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tGroup::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tGroup::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tGroup where group_id=? ");
  st->Set(1, group_id);
  st->Execute();
}

void tGroup::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tGroup::Find(IBPP::Statement& st) {
  if (group_id >= 1) {
    st->Prepare("select * from tGroup where group_id=? ");
    st->Set(1, group_id);
  } else if (!group_name.empty()) {
    st->Prepare("select * from tGroup where group_name=? ");
    BindText(st, 1, group_name);
  } else {
    return false;
  }
  return ExecuteFind(st, *this);
}

}  // namespace DB
