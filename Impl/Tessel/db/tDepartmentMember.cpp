#include "Tessel/db/tDepartmentMember.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {
namespace {

// Columns 3 to 21 (table order) from parameter `first` on: everything but the key.
void BindColumns(IBPP::Statement& st, const tDepartmentMember& r, int first) {
  int p = first;
  BindText(st, p++, r.email);
  BindText(st, p++, r.fullname);
  BindText(st, p++, r.personmsg);
  BindText(st, p++, r.username);
  BindText(st, p++, r.usertitle);
  BindText(st, p++, r.moreinfo);
  BindText(st, p++, r.avatar);
  st->Set(p++, r.department_role);
  st->Set(p++, r.flags);
  st->Set(p++, r.roles);
  st->Set(p++, r.settings);
  st->Set(p++, r.online);
  st->Set(p++, r.status);
  st->Set(p++, r.msgrsvr_id);
  BindText(st, p++, r.entry_addr);
  st->Set(p++, r.regist_time);
  st->Set(p++, r.login_time);
  BindText(st, p++, r.mac_addr);
  st->Set(p, r.device);
}

void BindKey(IBPP::Statement& st, const tDepartmentMember& r, int first) {
  st->Set(first, r.department_id);
  st->Set(first + 1, r.user_id);
}

}  // namespace

void tDepartmentMember::Insert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tDepartmentMember(department_id,user_id,email,fullname,personmsg,username,usertitle,moreinfo, "
      "avatar, department_role,flags,roles,settings,online,status,msgrsvr_id,entry_addr,regist_time,login_time,"
      "mac_addr,device) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ");
  BindKey(st, *this, 1);
  BindColumns(st, *this, 3);
  st->Execute();
}

void tDepartmentMember::Update(IBPP::Statement& st) {
  st->Prepare(
      "update tDepartmentMember set email=?,fullname=?,personmsg=?,username=?,usertitle=?,moreinfo=?, avatar=?, "
      "department_role=?,flags=?,roles=?,settings=?,online=?,status=?,msgrsvr_id=?,entry_addr=?,regist_time=?,"
      "login_time=?,mac_addr=?,device=? where department_id=? and user_id=? ");
  BindColumns(st, *this, 1);
  BindKey(st, *this, 20);
  st->Execute();
}

void tDepartmentMember::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tDepartmentMember where department_id=? and user_id=? ");
  BindKey(st, *this, 1);
  st->Execute();
}

void tDepartmentMember::Fetch(IBPP::Statement& st) {
  st->Get(1, department_id);
  st->Get(2, user_id);
  email = ReadText(st, 3);
  fullname = ReadText(st, 4);
  personmsg = ReadText(st, 5);
  username = ReadText(st, 6);
  usertitle = ReadText(st, 7);
  moreinfo = ReadText(st, 8);
  avatar = ReadText(st, 9);
  st->Get(10, department_role);
  st->Get(11, flags);
  st->Get(12, roles);
  st->Get(13, settings);
  st->Get(14, online);
  st->Get(15, status);
  st->Get(16, msgrsvr_id);
  entry_addr = ReadText(st, 17);
  st->Get(18, regist_time);
  st->Get(19, login_time);
  mac_addr = ReadText(st, 20);
  st->Get(21, device);
}

bool tDepartmentMember::Find(IBPP::Statement& st) {
  st->Prepare("select * from tDepartmentMember where department_id=? and user_id=? ");
  BindKey(st, *this, 1);
  return ExecuteFind(st, *this);
}

}  // namespace DB
