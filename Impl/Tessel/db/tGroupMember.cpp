#include "Tessel/db/tGroupMember.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tGroupMember::kInsertText[] =
    "insert into tGroupMember(group_id,user_id,email,fullname,personmsg,showname,moreinfo, avatar, group_role,"
    "flags,roles,settings,online,status,msgrsvr_id,entry_addr,regist_time,login_time,mac_addr,device) "
    "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ";

const char tGroupMember::kUpdateText[] =
    "update tGroupMember set email=?,fullname=?,personmsg=?,showname=?,moreinfo=?,avatar=?,group_role=?,flags=?,"
    "roles=?,settings=?,online=?,status=?,msgrsvr_id=?,entry_addr=?,regist_time=?,login_time=?, mac_addr=?, "
    "device=? where group_id=? and user_id=? ";

void tGroupMember::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tGroupMember::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tGroupMember::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tGroupMember where group_id=? and user_id=? ");
  BindKeyColumns(st, *this);
  st->Execute();
}

void tGroupMember::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tGroupMember::Find(IBPP::Statement& st) {
  st->Prepare("select * from tGroupMember where group_id=? and user_id=? ");
  BindKeyColumns(st, *this);
  return ExecuteFind(st, *this);
}

void tGroupMember::DeleteByGroup(int groupId) {
  try {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(0);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Prepare("delete from tGroupMember where group_id=? ");
    st->Set(1, static_cast<int32_t>(groupId));
    st->Execute();
    tr->Commit();
  } catch (const IBPP::Exception& e) {
    CLogHelper::Log(8, L"tGroupMember::DeleteByGroup()", L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
    throw;
  }
}

}  // namespace DB
