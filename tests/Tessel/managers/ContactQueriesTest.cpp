// The contact queries on a real embedded database: finding a user among friends, department and
// group members; adding, activating and listing friends; the categories.
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

#include "Common/LanguageTable.h"
#include "QueriesFixture.h"

namespace {

using ContactQueries = QueriesFixture;

TEST_F(ContactQueries, FindFriendLooksAmongValidFriendsFirst) {
  Store(Friend(5, L"five"));
  Store(DepartmentMember(1, 5, L"d"));
  DB::tFriend row;
  row.friend_id = 5;
  ASSERT_TRUE(Mgr().funcDB_FindFriend(row, 0));
  EXPECT_EQ(L"five", row.nickname);
}

TEST_F(ContactQueries, DepartmentOnlyUserIsDescribedByTheDepartmentMembership) {
  Store(DepartmentMember(1, 9, L"one"));
  Store(DepartmentMember(2, 9, L"two"));
  Store(GroupMember(3, 9, L"group"));

  DB::tFriend row;
  row.friend_id = 9;
  row.mobile = L"130";  // the caller's own columns stay
  row.cataname = L"set by caller";
  row.msg_cnt = 4;
  ASSERT_TRUE(Mgr().funcDB_FindFriend(row, 2));
  EXPECT_EQ(9, row.friend_id);
  EXPECT_EQ(L"two@dept", row.email);
  EXPECT_EQ(L"user two", row.nickname);
  EXPECT_EQ(L"full two", row.fullname);
  EXPECT_EQ(L"msg two", row.personmsg);
  EXPECT_EQ(L"more two", row.moreinfo);
  EXPECT_EQ(L"10.0.0.2:7", row.entry_addr);
  EXPECT_EQ(3, row.flags);
  EXPECT_EQ(4, row.roles);
  EXPECT_TRUE(row.online);
  EXPECT_EQ(5, row.status);
  EXPECT_EQ(6, row.msgrsvr_id);
  EXPECT_EQ(8, row.regist_time);
  EXPECT_EQ(9, row.login_time);
  EXPECT_EQ(0, row.device);
  EXPECT_EQ(0, row.msg_cnt);
  EXPECT_EQ(L"", row.cataname);
  EXPECT_EQ(L"130", row.mobile);
  EXPECT_EQ(0, Scalar("select count(*) from tFriend"));  // nothing written

  // Scope 0, and a scope that matches none of the memberships, take the first one read.
  for (int scope : {0, 77}) {
    DB::tFriend other;
    other.friend_id = 9;
    ASSERT_TRUE(Mgr().funcDB_FindFriend(other, scope));
    EXPECT_EQ(Mgr().funcDB_GetDepartmentMembersByUser(9).front().username, other.nickname) << scope;
  }
}

TEST_F(ContactQueries, GroupOnlyUserGetsTheGroupShowName) {
  Store(GroupMember(3, 12, L"a"));
  Store(GroupMember(4, 12, L"b"));
  DB::tFriend row;
  row.friend_id = 12;
  ASSERT_TRUE(Mgr().funcDB_FindFriend(row, 4));
  EXPECT_EQ(L"show b", row.nickname);
  EXPECT_EQ(L"b@group", row.email);
  EXPECT_EQ(11, row.msgrsvr_id);
}

TEST_F(ContactQueries, UnknownUserIsNotFoundAndTheRowStaysAsPassed) {
  Store(Friend(20, L"gone", false));  // not in the friend list any more
  DB::tFriend row;
  row.friend_id = 20;
  row.nickname = L"caller's";
  EXPECT_FALSE(Mgr().funcDB_FindFriend(row, 0));
  EXPECT_EQ(L"caller's", row.nickname);
  EXPECT_EQ(L"", row.email);
}

TEST_F(ContactQueries, AppendFriendInsertsThenUpdates) {
  EXPECT_EQ(30, Mgr().funcDB_AppendFriend(Friend(30, L"first")));
  EXPECT_EQ(30, Mgr().funcDB_AppendFriend(Friend(30, L"second")));
  EXPECT_EQ(1, Scalar("select count(*) from tFriend"));
  ExpectColumns("tFriend where friend_id = 30", {{"nickname", "second"}, {"valid", "T"}});
}

TEST_F(ContactQueries, AppendFriendBringsBackARowThatIsNoLongerValid) {
  Store(Friend(31, L"dropped", false));
  EXPECT_EQ(31, Mgr().funcDB_AppendFriend(Friend(31, L"again")));
  ExpectColumns("tFriend where friend_id = 31", {{"nickname", "again"}, {"valid", "T"}});
  EXPECT_TRUE(log_.Find(L"CommonMgr::funcDB_AppendFriend()").empty());
}

TEST_F(ContactQueries, ActiveFriendStampsOnlyAValidFriend) {
  Store(Friend(40, L"valid"));
  Store(Friend(41, L"invalid", false));
  const __time64_t before = std::time(nullptr);
  Mgr().funcDB_ActiveFriend(40);
  Mgr().funcDB_ActiveFriend(41);
  Mgr().funcDB_ActiveFriend(42);  // unknown: nothing happens
  DB::tFriend row;
  row.friend_id = 40;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_GE(row.active_time, before);
  EXPECT_LE(row.active_time, std::time(nullptr));
  EXPECT_EQ(L"valid", row.nickname);  // every other column written back as read
  row = DB::tFriend();
  row.friend_id = 41;
  row.valid = false;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_EQ(0, row.active_time);
}

TEST_F(ContactQueries, ListsHoldTheValidFriendsOnly) {
  Store(Friend(52, L"b"));
  Store(Friend(51, L"a"));
  Store(Friend(53, L"gone", false));
  const std::map<int, DB::tFriend> map = Mgr().funcDB_GetFriendsMap();
  ASSERT_EQ(2u, map.size());
  EXPECT_EQ(L"a", map.at(51).nickname);
  EXPECT_EQ(L"b", map.at(52).nickname);
  std::set<int> ids;
  for (const DB::tFriend& f : Mgr().funcDB_GetFriendsVector()) ids.insert(f.friend_id);
  EXPECT_EQ((std::set<int>{51, 52}), ids);
}

TEST_F(ContactQueries, RecentFriendsAreTheValidOnesActiveWithinSevenDays) {
  const __time64_t now = std::time(nullptr);
  const __time64_t day = 24 * 3600;
  const struct {
    int id;
    __time64_t active;
    bool valid;
  } friends[] = {{60, now, true}, {61, now - 6 * day, true}, {62, now - 8 * day, true},
                 {63, now - day, false}, {64, 0, true}};
  for (const auto& f : friends) {
    DB::tFriend row = Friend(f.id, L"f" + std::to_wstring(f.id), f.valid);
    row.active_time = f.active;
    Store(row);
  }
  std::set<int> ids;
  for (const auto& entry : Mgr().funcDB_GetRecentFriends()) ids.insert(entry.first);
  EXPECT_EQ((std::set<int>{60, 61}), ids);
}

TEST_F(ContactQueries, CategoriesAreDistinctAndTheUnnamedOneHasTheDefaultName) {
  const char table[] = "<texts><item key=\"FRDTREE_CATA_DEFAULT\" value=\"My friends\"/></texts>";
  ASSERT_EQ(1, GetLanguageTable().LoadXml(table, sizeof table - 1));
  const struct {
    int id;
    const wchar_t* cata;
    bool valid;
  } friends[] = {{70, L"Work", true}, {71, L"Work", true}, {72, L"", true}, {73, L"Hidden", false}};
  for (const auto& f : friends) {
    DB::tFriend row = Friend(f.id, L"x", f.valid);
    row.cataname = f.cata;
    Store(row);
  }
  const std::vector<std::wstring> catas = Mgr().funcDB_GetCatas();
  EXPECT_EQ((std::multiset<std::wstring>{L"My friends", L"Work"}),
            std::multiset<std::wstring>(catas.begin(), catas.end()));
}

}  // namespace
