#include "Tessel/db/tMeeting.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tMeeting::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tMeeting(meet_id,meet_name,join_time,duration)\tvalues(?,?,?,?) ");
  st->Set(1, meet_id);
  BindText(st, 2, meet_name);
  BindTime(st, 3, join_time);
  st->Set(4, duration);
  st->Execute();
}

void tMeeting::Update(IBPP::Statement& st) {
  st->Prepare("update tMeeting set meet_name=?,join_time=?,duration=? where meet_id=? ");
  BindText(st, 1, meet_name);
  BindTime(st, 2, join_time);
  st->Set(3, duration);
  st->Set(4, meet_id);
  st->Execute();
}

void tMeeting::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tMeeting where meet_id=? ");
  st->Set(1, meet_id);
  st->Execute();
}

void tMeeting::Fetch(IBPP::Statement& st) {
  st->Get(1, meet_id);
  meet_name = ReadText(st, 2);
  join_time = ReadTime(st, 3);
  st->Get(4, duration);
}

bool tMeeting::Find(IBPP::Statement& st) {
  st->Prepare("select * from tMeeting where meet_id=? ");
  st->Set(1, meet_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
