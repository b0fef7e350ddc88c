#include "Tessel/db/tMeeting.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tMeeting::kInsertText[] =
    "insert into tMeeting(meet_id,meet_name,join_time,duration)\tvalues(?,?,?,?) ";

const char tMeeting::kUpdateText[] =
    "update tMeeting set meet_name=?,join_time=?,duration=? where meet_id=? ";

void tMeeting::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tMeeting::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tMeeting::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tMeeting where meet_id=? ");
  st->Set(1, meet_id);
  st->Execute();
}

void tMeeting::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tMeeting::Find(IBPP::Statement& st) {
  st->Prepare("select * from tMeeting where meet_id=? ");
  st->Set(1, meet_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
