#include "Tessel/db/tFriendPhoto.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tFriendPhoto::kInsertText[] =
    "insert into tFriendPhoto(friend_id,md5code,url, path,photo) values(?,?,?,?,?) ";

const char tFriendPhoto::kUpdateText[] = "update tFriendPhoto set md5code=?,url=?,path=?,photo=?where friend_id=? ";

void tFriendPhoto::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tFriendPhoto::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tFriendPhoto::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFriendPhoto where friend_id=? ");
  st->Set(1, friend_id);
  st->Execute();
}

void tFriendPhoto::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tFriendPhoto::Find(IBPP::Statement& st) {
  st->Prepare("select * from tFriendPhoto where friend_id=? ");
  st->Set(1, friend_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
