#include "Tessel/db/tGroupMember.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {
namespace {

// Columns 3 to 20 from parameter `first` on: everything but the key.
void BindColumns(IBPP::Statement& st, const tGroupMember& r, int first) {
  int p = first;
  BindText(st, p++, r.email);
  BindText(st, p++, r.fullname);
  BindText(st, p++, r.personmsg);
  BindText(st, p++, r.showname);
  BindText(st, p++, r.moreinfo);
  BindText(st, p++, r.avatar);
  st->Set(p++, r.group_role);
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

void BindKey(IBPP::Statement& st, const tGroupMember& r, int first) {
  st->Set(first, r.group_id);
  st->Set(first + 1, r.user_id);
}

}  // namespace

void tGroupMember::Insert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tGroupMember(group_id,user_id,email,fullname,personmsg,showname,moreinfo, avatar, group_role,"
      "flags,roles,settings,online,status,msgrsvr_id,entry_addr,regist_time,login_time,mac_addr,device) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ");
  BindKey(st, *this, 1);
  BindColumns(st, *this, 3);
  st->Execute();
}

void tGroupMember::Update(IBPP::Statement& st) {
  st->Prepare(
      "update tGroupMember set email=?,fullname=?,personmsg=?,showname=?,moreinfo=?,avatar=?,group_role=?,flags=?,"
      "roles=?,settings=?,online=?,status=?,msgrsvr_id=?,entry_addr=?,regist_time=?,login_time=?, mac_addr=?, "
      "device=? where group_id=? and user_id=? ");
  BindColumns(st, *this, 1);
  BindKey(st, *this, 19);
  st->Execute();
}

void tGroupMember::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tGroupMember where group_id=? and user_id=? ");
  BindKey(st, *this, 1);
  st->Execute();
}

void tGroupMember::Fetch(IBPP::Statement& st) {
  st->Get(1, group_id);
  st->Get(2, user_id);
  email = ReadText(st, 3);
  fullname = ReadText(st, 4);
  personmsg = ReadText(st, 5);
  showname = ReadText(st, 6);
  moreinfo = ReadText(st, 7);
  avatar = ReadText(st, 8);
  st->Get(9, group_role);
  st->Get(10, flags);
  st->Get(11, roles);
  st->Get(12, settings);
  st->Get(13, online);
  st->Get(14, status);
  st->Get(15, msgrsvr_id);
  entry_addr = ReadText(st, 16);
  st->Get(17, regist_time);
  st->Get(18, login_time);
  mac_addr = ReadText(st, 19);
  st->Get(20, device);
}

bool tGroupMember::Find(IBPP::Statement& st) {
  st->Prepare("select * from tGroupMember where group_id=? and user_id=? ");
  BindKey(st, *this, 1);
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
