#include "Tessel/db/tDepartmentMember.h"

#include "Tessel/db/RowFind.h"

namespace DB {

const char tDepartmentMember::kInsertText[] =
    "insert into tDepartmentMember(department_id,user_id,email,fullname,personmsg,username,usertitle,moreinfo, "
    "avatar, department_role,flags,roles,settings,online,status,msgrsvr_id,entry_addr,regist_time,login_time,"
    "mac_addr,device) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ";

const char tDepartmentMember::kUpdateText[] =
    "update tDepartmentMember set email=?,fullname=?,personmsg=?,username=?,usertitle=?,moreinfo=?, avatar=?, "
    "department_role=?,flags=?,roles=?,settings=?,online=?,status=?,msgrsvr_id=?,entry_addr=?,regist_time=?,"
    "login_time=?,mac_addr=?,device=? where department_id=? and user_id=? ";

void tDepartmentMember::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tDepartmentMember::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tDepartmentMember::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tDepartmentMember where department_id=? and user_id=? ");
  BindKeyColumns(st, *this);
  st->Execute();
}

void tDepartmentMember::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tDepartmentMember::Find(IBPP::Statement& st) {
  st->Prepare("select * from tDepartmentMember where department_id=? and user_id=? ");
  BindKeyColumns(st, *this);
  return ExecuteFind(st, *this);
}

}  // namespace DB
