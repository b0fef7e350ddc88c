#include "Tessel/db/tFriend.h"

#include <algorithm>
#include <iterator>

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tFriend::kInsertText[] =
    "insert into tFriend(friend_id, email, email_addr, mobile, inner_id, nickname, flags, roles, symbol, mirror, "
    "cataname, fullname, realname, personmsg, moreinfo, avatar, online, status, msgrsvr_id, entry_addr, "
    "regist_time, login_time, mac_addr, device, msg_cnt, active_time, valid) "
    "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)\t";

const char tFriend::kUpdateText[] =
    "update tFriend set email=?, email_addr=?, mobile=?, inner_id=?, nickname=?,flags=?,roles=?,symbol=?,"
    "mirror=?,cataname=?,fullname=?,realname=?, personmsg=?,moreinfo=?,avatar=?, online=?,status=?,msgrsvr_id=?,"
    "entry_addr=?,regist_time=?,login_time=?,mac_addr=?,device=?,msg_cnt=?,active_time=?, valid=? "
    "where friend_id=? ";

void tFriend::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tFriend::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tFriend::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFriend where friend_id=? ");
  st->Set(1, friend_id);
  st->Execute();
}

void tFriend::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tFriend::Find(IBPP::Statement& st) {
  if (friend_id != 0) {
    st->Prepare("select * from tFriend where friend_id=? and valid=? ");
    st->Set(1, friend_id);
  } else {
    const struct {
      const std::wstring& key;
      const char* sql;
    } texts[] = {
        {email, "select * from tFriend where email=? and valid=? "},
        {inner_id, "select * from tFriend where inner_id=? and valid=?"},
        {email_addr, "select * from tFriend where email_addr=? and valid=?"},
        {mobile, "select * from tFriend where mobile=? and valid=?"},
    };
    const auto* chosen = std::find_if(std::begin(texts), std::end(texts), [](const auto& t) { return !t.key.empty(); });
    if (chosen == std::end(texts)) return false;
    st->Prepare(chosen->sql);
    BindText(st, 1, chosen->key);
  }
  st->Set(2, valid);
  return ExecuteFind(st, *this);
}

}  // namespace DB
