// The group and department queries on a real embedded database.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "QueriesFixture.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tGroup.h"

namespace {

class GroupQueries : public QueriesFixture {
 protected:
  void SetUp() override {
    QueriesFixture::SetUp();
    // User 1 in groups 10 and 11, user 2 in group 10; the same in departments 20 and 21.
    for (auto [group, user] : {std::pair{10, 1}, {10, 2}, {11, 1}}) {
      Store(GroupMember(group, user, L"g" + std::to_wstring(group)));
      Store(DepartmentMember(group + 10, user, L"d" + std::to_wstring(group + 10)));
    }
  }

  template <class Rows>
  static std::set<std::pair<int, int>> Memberships(const Rows& rows, int (*scope)(const typename Rows::value_type&)) {
    std::set<std::pair<int, int>> set;
    for (const auto& m : rows) set.insert({scope(m), m.user_id});
    return set;
  }
  static int GroupOf(const DB::tGroupMember& m) { return m.group_id; }
  static int DepartmentOf(const DB::tDepartmentMember& m) { return m.department_id; }

  using Set = std::set<std::pair<int, int>>;
};

TEST_F(GroupQueries, GroupsAreKeyedById) {
  DB::tGroup a;
  a.group_id = 10;
  a.group_name = L"ten";
  DB::tGroup b;
  b.group_id = 11;
  b.group_name = L"eleven";
  Store(a);
  Store(b);
  const std::map<int, DB::tGroup> groups = Mgr().funcDB_GetGroups();
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ(L"ten", groups.at(10).group_name);
  EXPECT_EQ(L"eleven", groups.at(11).group_name);
}

TEST_F(GroupQueries, GroupMembersOfOneGroupOrOfEvery) {
  EXPECT_EQ((Set{{10, 1}, {10, 2}}), Memberships(Mgr().funcDB_GetGroupMemberVector(10), GroupOf));
  const std::map<int, DB::tGroupMember> ofTen = Mgr().funcDB_GetGroupMembers(10);
  EXPECT_EQ(2u, ofTen.size());
  EXPECT_EQ(L"show g10", ofTen.at(2).showname);
  for (int every : {0, -1}) {
    // The map holds each user once, the vector every membership.
    EXPECT_EQ((std::set<int>{1, 2}), [&] {
      std::set<int> users;
      for (const auto& e : Mgr().funcDB_GetGroupMembers(every)) users.insert(e.first);
      return users;
    }()) << every;
    EXPECT_EQ((Set{{10, 1}, {10, 2}, {11, 1}}), Memberships(Mgr().funcDB_GetGroupMemberVector(every), GroupOf));
  }
}

TEST_F(GroupQueries, DepartmentMembersOfOneDepartmentOrOfEvery) {
  EXPECT_EQ((Set{{21, 1}}), Memberships(Mgr().funcDB_GetDepartmentMembers(21), DepartmentOf));
  EXPECT_EQ((Set{{20, 1}, {20, 2}, {21, 1}}), Memberships(Mgr().funcDB_GetDepartmentMembers(-3), DepartmentOf));
}

TEST_F(GroupQueries, MembershipsOfAUser) {
  EXPECT_EQ((Set{{10, 1}, {11, 1}}), Memberships(Mgr().funcDB_GetGroupMembersByUser(1), GroupOf));
  EXPECT_EQ((Set{{20, 1}, {21, 1}}), Memberships(Mgr().funcDB_GetDepartmentMembersByUser(1), DepartmentOf));
  EXPECT_TRUE(Mgr().funcDB_GetGroupMembersByUser(3).empty());
  EXPECT_TRUE(Mgr().funcDB_GetDepartmentMembersByUser(3).empty());
}

TEST_F(GroupQueries, DepartmentsDirectlyBelowAParent) {
  const struct {
    int id, parent;
  } tree[] = {{1, 0}, {2, 0}, {3, 1}, {4, 3}};
  for (const auto& d : tree) {
    DB::tDepartment row;
    row.department_id = d.id;
    row.parent_id = d.parent;
    row.department_name = L"d" + std::to_wstring(d.id);
    Store(row);
  }
  const auto ids = [](const std::vector<DB::tDepartment>& rows) {
    std::set<int> set;
    for (const auto& d : rows) set.insert(d.department_id);
    return set;
  };
  EXPECT_EQ((std::set<int>{1, 2}), ids(Mgr().funcDB_GetDepartments(0)));
  EXPECT_EQ((std::set<int>{3}), ids(Mgr().funcDB_GetDepartments(1)));
  EXPECT_TRUE(Mgr().funcDB_GetDepartments(4).empty());
}

}  // namespace
