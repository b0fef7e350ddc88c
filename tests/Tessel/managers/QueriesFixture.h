// A started local database of the test's own user, with the rows the queries read made in one
// place, so a test states only the members it looks at.
#pragma once

#include <string>

#include "Tessel/db/RowsFixture.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"

class QueriesFixture : public RowsFixture {
 protected:
  static CommonMgr& Mgr() { return *CommonMgr::Instance(); }

  template <class Row>
  static void Store(Row row) {
    LocalDB::Instance().Insert(row);
  }

  static DB::tFriend Friend(int id, const std::wstring& nickname, bool valid = true) {
    DB::tFriend f;
    f.friend_id = id;
    f.email = nickname + L"@mail";
    f.nickname = nickname;
    f.valid = valid;
    return f;
  }

  static DB::tDepartmentMember DepartmentMember(int department, int user, const std::wstring& tag) {
    DB::tDepartmentMember m;
    m.department_id = department;
    m.user_id = user;
    m.email = tag + L"@dept";
    m.username = L"user " + tag;
    m.fullname = L"full " + tag;
    m.personmsg = L"msg " + tag;
    m.moreinfo = L"more " + tag;
    m.flags = 3;
    m.roles = 4;
    m.online = true;
    m.status = 5;
    m.msgrsvr_id = 6;
    m.entry_addr = L"10.0.0." + std::to_wstring(department) + L":7";
    m.regist_time = 8;
    m.login_time = 9;
    m.device = 10;
    return m;
  }

  static DB::tGroupMember GroupMember(int group, int user, const std::wstring& tag) {
    DB::tGroupMember m;
    m.group_id = group;
    m.user_id = user;
    m.email = tag + L"@group";
    m.showname = L"show " + tag;
    m.fullname = L"full " + tag;
    m.status = 2;
    m.msgrsvr_id = 11;
    return m;
  }
};
