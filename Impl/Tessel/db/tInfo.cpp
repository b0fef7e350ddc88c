#include "Tessel/db/tInfo.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tInfo::kInsertText[] =
    "insert into tInfo(info_id, info_uuid, from_id, to_id, info_tp, from_name, info_title, context, url, read, "
    "flag, create_time, info_time)\tvalues(?,?,?,?,?,?,?,?,?,?,?,?,?)\t";

const char tInfo::kUpdateText[] = "update tInfo set read=?, flag=?where info_tp = ? and info_uuid=?";

const char* const tInfo::kUpdateColumns[4] = {"read", "flag", "info_tp", "info_uuid"};

void tInfo::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tInfo::Update(IBPP::Statement& st) {
  st->Prepare(kUpdateText);
  BindNamedColumns(st, *this, kUpdateColumns);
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
