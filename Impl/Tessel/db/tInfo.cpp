#include "Tessel/db/tInfo.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tInfo::kInsertText[] =
    "insert into tInfo(info_id, info_uuid, from_id, to_id, info_tp, from_name, info_title, context, url, read, "
    "flag, create_time, info_time)\tvalues(?,?,?,?,?,?,?,?,?,?,?,?,?)\t";

void tInfo::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tInfo::Update(IBPP::Statement& st) {
  st->Prepare("update tInfo set read=?, flag=?where info_tp = ? and info_uuid=?");
  st->Set(1, read);
  st->Set(2, flag);
  st->Set(3, info_tp);
  BindText(st, 4, info_uuid);
  st->Execute();
}

void tInfo::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tInfo where info_uuid=?");
  BindText(st, 1, info_uuid);
  st->Execute();
}

void tInfo::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tInfo::Find(IBPP::Statement& st) {
  st->Prepare("select * from tInfo where info_uuid=? ");
  BindText(st, 1, info_uuid);
  return ExecuteFind(st, *this);
}

}  // namespace DB
