#include "Tessel/db/tInfo.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tInfo::Insert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tInfo(info_id, info_uuid, from_id, to_id, info_tp, from_name, info_title, context, url, read, "
      "flag, create_time, info_time)\tvalues(?,?,?,?,?,?,?,?,?,?,?,?,?)\t");
  st->Set(1, info_id);
  BindText(st, 2, info_uuid);
  st->Set(3, from_id);
  st->Set(4, to_id);
  st->Set(5, info_tp);
  BindText(st, 6, from_name);
  BindText(st, 7, info_title);
  BindText(st, 8, context);
  BindText(st, 9, url);
  st->Set(10, read);
  st->Set(11, flag);
  BindTime(st, 12, create_time);
  BindTime(st, 13, info_time);
  st->Execute();
}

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

void tInfo::Fetch(IBPP::Statement& st) {
  st->Get(1, info_id);
  info_uuid = ReadText(st, 2);
  st->Get(3, from_id);
  st->Get(4, to_id);
  st->Get(5, info_tp);
  from_name = ReadText(st, 6);
  info_title = ReadText(st, 7);
  context = ReadText(st, 8);
  url = ReadText(st, 9);
  st->Get(10, read);
  st->Get(11, flag);
  create_time = ReadTime(st, 12);
  info_time = ReadTime(st, 13);
}

bool tInfo::Find(IBPP::Statement& st) {
  st->Prepare("select * from tInfo where info_uuid=? ");
  BindText(st, 1, info_uuid);
  return ExecuteFind(st, *this);
}

}  // namespace DB
