#include "Tessel/db/tFriend.h"

#include <algorithm>
#include <iterator>

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {
namespace {

// Columns 2 to 27 from parameter `first` on: the whole row but its key.
void BindColumns(IBPP::Statement& st, const tFriend& r, int first) {
  int p = first;
  BindText(st, p++, r.email);
  BindText(st, p++, r.email_addr);
  BindText(st, p++, r.mobile);
  BindText(st, p++, r.inner_id);
  BindText(st, p++, r.nickname);
  st->Set(p++, r.flags);
  st->Set(p++, r.roles);
  st->Set(p++, r.symbol);
  st->Set(p++, r.mirror);
  BindText(st, p++, r.cataname);
  BindText(st, p++, r.fullname);
  BindText(st, p++, r.realname);
  BindText(st, p++, r.personmsg);
  BindText(st, p++, r.moreinfo);
  BindText(st, p++, r.avatar);
  st->Set(p++, r.online);
  st->Set(p++, r.status);
  st->Set(p++, r.msgrsvr_id);
  BindText(st, p++, r.entry_addr);
  st->Set(p++, r.regist_time);
  st->Set(p++, r.login_time);
  BindText(st, p++, r.mac_addr);
  st->Set(p++, r.device);
  st->Set(p++, r.msg_cnt);
  BindTime(st, p++, r.active_time);
  st->Set(p, r.valid);
}

}  // namespace

void tFriend::Insert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tFriend(friend_id, email, email_addr, mobile, inner_id, nickname, flags, roles, symbol, mirror, "
      "cataname, fullname, realname, personmsg, moreinfo, avatar, online, status, msgrsvr_id, entry_addr, "
      "regist_time, login_time, mac_addr, device, msg_cnt, active_time, valid) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)\t");
  st->Set(1, friend_id);
  BindColumns(st, *this, 2);
  st->Execute();
}

void tFriend::Update(IBPP::Statement& st) {
  st->Prepare(
      "update tFriend set email=?, email_addr=?, mobile=?, inner_id=?, nickname=?,flags=?,roles=?,symbol=?,"
      "mirror=?,cataname=?,fullname=?,realname=?, personmsg=?,moreinfo=?,avatar=?, online=?,status=?,msgrsvr_id=?,"
      "entry_addr=?,regist_time=?,login_time=?,mac_addr=?,device=?,msg_cnt=?,active_time=?, valid=? "
      "where friend_id=? ");
  BindColumns(st, *this, 1);
  st->Set(27, friend_id);
  st->Execute();
}

void tFriend::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFriend where friend_id=? ");
  st->Set(1, friend_id);
  st->Execute();
}

void tFriend::Fetch(IBPP::Statement& st) {
  st->Get(1, friend_id);
  email = ReadText(st, 2);
  email_addr = ReadText(st, 3);
  mobile = ReadText(st, 4);
  inner_id = ReadText(st, 5);
  nickname = ReadText(st, 6);
  st->Get(7, flags);
  st->Get(8, roles);
  st->Get(9, symbol);
  st->Get(10, mirror);
  cataname = ReadText(st, 11);
  fullname = ReadText(st, 12);
  realname = ReadText(st, 13);
  personmsg = ReadText(st, 14);
  moreinfo = ReadText(st, 15);
  avatar = ReadText(st, 16);
  st->Get(17, online);
  st->Get(18, status);
  st->Get(19, msgrsvr_id);
  entry_addr = ReadText(st, 20);
  st->Get(21, regist_time);
  st->Get(22, login_time);
  mac_addr = ReadText(st, 23);
  st->Get(24, device);
  st->Get(25, msg_cnt);
  active_time = ReadTime(st, 26);
  st->Get(27, valid);
}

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
