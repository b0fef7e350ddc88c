// Organisation and notice replies offered to the messenger manager, and the own row of the
// member lists while the user is busy.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/root/RootMessagesDepartments.h"
#include "Tessel/net/root/RootMessagesGroups.h"

namespace EventsTest {
namespace {

typedef ROOT::DepartmentMemberInfoT<SmartData::IData> DepartmentMember;

DepartmentMember Member(int department, int user, const wchar_t* name) {
  DepartmentMember m;
  m.department_id = department;
  m.user_id = user;
  m.fullname = name;
  m.usertitle = L"Teacher";
  m.department_role = 2;
  m.status = 2;
  return m;
}

DB::tDepartmentMember StoredMember(int department, int user) {
  DB::tDepartmentMember row;
  row.department_id = department;
  row.user_id = user;
  EXPECT_TRUE(LocalDB::Instance().Find(row)) << department << "/" << user;
  return row;
}

class DepartmentResults : public EventsFixture {};

TEST_F(DepartmentResults, ADepartmentListReplacesTheStoredDepartments) {
  DB::tDepartment old;
  old.department_id = 9;
  old.department_name = L"Gone";
  LocalDB::Instance().Insert(old);
  ROOT::GetDepartmentsByUserT<ROOT::RootData> reply;
  reply.departments.resize(2);
  reply.departments[0].department_id = 1;
  reply.departments[0].department_name = L"School";
  reply.departments[1].department_id = 2;
  reply.departments[1].parent_id = 1;
  reply.departments[1].department_name = L"Physics";
  reply.departments[1].department_descp = L"second floor";
  reply.departments[1].department_tp = -3;
  EXPECT_EQ(1, Deliver(reply));
  EXPECT_EQ(2, Count("select count(*) from tDepartment"));
  DB::tDepartment physics;
  physics.department_id = 2;
  ASSERT_TRUE(LocalDB::Instance().Find(physics));
  EXPECT_EQ(1, physics.parent_id);
  EXPECT_EQ(L"Physics", physics.department_name);
  EXPECT_EQ(L"second floor", physics.department_descp);
  EXPECT_EQ(-3, physics.department_tp);
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::OnRootData_GetDepartmentsByUser()", L"Complete! Department cnt: 2").size());
}

TEST_F(DepartmentResults, DepartmentMembersKeepTheirDeviceAndTheOwnRowShowsTheClient) {
  DB::tDepartmentMember before;
  before.department_id = 2;
  before.user_id = 42;
  before.mac_addr = L"0112AB34CD56EF78";
  before.device = 1;
  LocalDB::Instance().Insert(before);
  DB::tDepartmentMember dropped = before;
  dropped.user_id = 43;
  LocalDB::Instance().Insert(dropped);
  ROOT::GetDepartmentMembersByUserT<ROOT::RootData> reply;
  reply.members = {Member(2, 42, L"Ann"), Member(2, kSelf, L"Me"), Member(3, 42, L"Ann")};
  EXPECT_EQ(1, Deliver(reply));
  EXPECT_EQ(3, Count("select count(*) from tDepartmentMember"));
  const DB::tDepartmentMember kept = StoredMember(2, 42);
  EXPECT_EQ(L"Ann", kept.fullname);
  EXPECT_EQ(L"Teacher", kept.usertitle);
  EXPECT_EQ(2, kept.department_role);
  EXPECT_EQ(2, kept.status);
  EXPECT_EQ(L"0112AB34CD56EF78", kept.mac_addr);
  EXPECT_EQ(1, kept.device);
  EXPECT_EQ(0, StoredMember(3, 42).device);  // no stored row of that department
  const DB::tDepartmentMember own = StoredMember(2, kSelf);
  EXPECT_TRUE(own.online);
  EXPECT_EQ(0, own.status);
  EXPECT_GT(own.login_time, 0);
  EXPECT_EQ(1u,
            log_.Find(L"MsgrMgr::OnRootData_GetDepartmentMembersByUser()", L"Complete! department member cnt: 3").size());
}

TEST_F(DepartmentResults, OnlyTheUsersOwnShownNoticesAreStored) {
  ROOT::GetInfosT<ROOT::RootData> reply;
  reply.infos.resize(3);
  reply.infos[0].info_id = 1;
  reply.infos[0].to_id = kSelf;
  reply.infos[0].info_tp = 2;
  reply.infos[0].title = L"Welcome";
  reply.infos[0].link = L"http://127.0.0.1/welcome";
  reply.infos[0].create_time = 45000.5;
  reply.infos[1] = reply.infos[0];
  reply.infos[1].info_id = 2;
  reply.infos[1].info_tp = -1;  // hidden
  reply.infos[2] = reply.infos[0];
  reply.infos[2].info_id = 3;
  reply.infos[2].to_id = kSelf + 1;  // another user's
  EXPECT_EQ(1, Deliver(reply));
  const std::vector<DB::tInfo> stored = CommonMgr::Instance()->funcDB_GetInfo(2, false);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(1, stored[0].info_id);
  EXPECT_EQ(L"Welcome", stored[0].info_title);
  EXPECT_EQ(L"http://127.0.0.1/welcome", stored[0].url);
  EXPECT_GT(stored[0].create_time, 0);
  EXPECT_FALSE(stored[0].info_uuid.empty());
  EXPECT_EQ(1, Count("select count(*) from tInfo"));
}

// The own row of every member list shows the status the user chose, not only online or offline.
class OwnStatus : public EventsFixture {};

TEST_F(OwnStatus, ABusyUsersOwnRowsStayBusy) {
  core_->SetClientState(Tessel::kOnline);
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, 1, -1);
  ASSERT_EQ(1, core_->GetMyStatus());
  ROOT::GetGroupMembersByUserT<ROOT::RootData> groups;
  groups.members.resize(1);
  groups.members[0].group_id = 5;
  groups.members[0].user_id = kSelf;
  EXPECT_EQ(1, Deliver(groups));
  ROOT::GetDepartmentMembersByUserT<ROOT::RootData> departments;
  departments.members = {Member(2, kSelf, L"Me")};
  EXPECT_EQ(1, Deliver(departments));
  DB::tGroupMember group;
  group.group_id = 5;
  group.user_id = kSelf;
  ASSERT_TRUE(LocalDB::Instance().Find(group));
  EXPECT_EQ(1, group.status);
  EXPECT_EQ(1, StoredMember(2, kSelf).status);
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, 0, -1);
}

}  // namespace
}  // namespace EventsTest
