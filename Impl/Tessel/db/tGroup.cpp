#include "Tessel/db/tGroup.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tGroup::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tGroup(group_id,group_name,group_descp,group_flags, group_msg) values(?,?,?,?,?)\t");
  st->Set(1, group_id);
  BindText(st, 2, group_name);
  BindText(st, 3, group_descp);
  st->Set(4, group_flags);
  st->Set(5, group_msg);
  st->Execute();
}

void tGroup::Update(IBPP::Statement& st) {
  st->Prepare("update tGroup set group_name=?,group_descp=?,group_flags=?, group_msg=? where group_id=? ");
  BindText(st, 1, group_name);
  BindText(st, 2, group_descp);
  st->Set(3, group_flags);
  st->Set(4, group_msg);
  st->Set(5, group_id);
  st->Execute();
}

void tGroup::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tGroup where group_id=? ");
  st->Set(1, group_id);
  st->Execute();
}

void tGroup::Fetch(IBPP::Statement& st) {
  st->Get(1, group_id);
  group_name = ReadText(st, 2);
  group_descp = ReadText(st, 3);
  st->Get(4, group_flags);
  st->Get(5, group_msg);
}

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
