// The contact rows on a real embedded database: where each member is stored, the key precedence
// of their Find, photos of any size, and the group member delete by group.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "RowsFixture.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"

namespace {

using ContactRows = RowsFixture;

const __time64_t kActive = 1709634030;  // 2024-03-05 10:20:30 UTC

DB::tFriend MakeFriend(int id, const std::wstring& tag) {
  DB::tFriend f;
  f.friend_id = id;
  f.email = tag + L"@mail";
  f.email_addr = tag + L"@other";
  f.mobile = L"130" + std::to_wstring(id);
  f.inner_id = L"in-" + tag;
  f.nickname = L"\u4E2D\u6587 " + tag;
  f.flags = 7;
  f.roles = 8;
  f.symbol = 9;
  f.mirror = 10;
  f.cataname = L"cat " + tag;
  f.fullname = L"full " + tag;
  f.realname = L"real " + tag;
  f.personmsg = L"msg " + tag;
  f.moreinfo = L"more " + tag;
  f.avatar = L"av " + tag;
  f.online = true;
  f.status = 18;
  f.msgrsvr_id = 19;
  f.entry_addr = L"10.1.1.1:20";
  f.regist_time = 21;
  f.login_time = 22;
  f.mac_addr = L"mac " + tag;
  f.device = 24;
  f.msg_cnt = 25;
  f.active_time = kActive;
  f.valid = true;
  return f;
}

auto Tie(const DB::tFriend& f) {
  return std::tie(f.friend_id, f.email, f.email_addr, f.mobile, f.inner_id, f.nickname, f.flags, f.roles, f.symbol,
                  f.mirror, f.cataname, f.fullname, f.realname, f.personmsg, f.moreinfo, f.avatar, f.online, f.status,
                  f.msgrsvr_id, f.entry_addr, f.regist_time, f.login_time, f.mac_addr, f.device, f.msg_cnt,
                  f.active_time, f.valid);
}

TEST_F(ContactRows, FriendColumnsAreStoredByNameAndUpdatedAroundTheKey) {
  DB::tFriend f = MakeFriend(5, L"e");
  LocalDB::Instance().Insert(f);
  ExpectColumns("tFriend where friend_id = 5",
                {{"friend_id", "5"}, {"email", "e@mail"}, {"email_addr", "e@other"}, {"mobile", "1305"},
                 {"inner_id", "in-e"}, {"nickname", "\xE4\xB8\xAD\xE6\x96\x87 e"}, {"flags", "7"}, {"roles", "8"},
                 {"symbol", "9"}, {"mirror", "10"}, {"cataname", "cat e"}, {"fullname", "full e"},
                 {"realname", "real e"}, {"personmsg", "msg e"}, {"moreinfo", "more e"}, {"avatar", "av e"},
                 {"online", "T"}, {"status", "18"}, {"msgrsvr_id", "19"}, {"entry_addr", "10.1.1.1:20"},
                 {"cast(regist_time as int)", "21"}, {"cast(login_time as int)", "22"}, {"mac_addr", "mac e"},
                 {"device", "24"}, {"msg_cnt", "25"}, {"active_time", WallClock(kActive)}, {"valid", "T"}});

  DB::tFriend back;
  back.friend_id = 5;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(Tie(f), Tie(back));

  DB::tFriend changed = MakeFriend(5, L"u");
  changed.flags = 70;
  changed.online = false;
  changed.regist_time = 1.5;
  changed.active_time = kActive + 86400;
  changed.valid = false;
  LocalDB::Instance().Update(changed);
  DB::tFriend again;
  again.friend_id = 5;
  again.valid = false;
  ASSERT_TRUE(LocalDB::Instance().Find(again));
  EXPECT_EQ(Tie(changed), Tie(again));

  LocalDB::Instance().Delete(changed);
  EXPECT_EQ(0, Scalar("select count(*) from tFriend"));
}

TEST_F(ContactRows, FriendFindTakesTheFirstKeySetAndLooksAmongRowsOfItsOwnValidFlag) {
  for (int id : {1, 2}) {
    DB::tFriend f = MakeFriend(id, std::wstring(1, static_cast<wchar_t>(L'a' + id - 1)));
    LocalDB::Instance().Insert(f);
  }
  DB::tFriend gone = MakeFriend(3, L"c");
  gone.valid = false;
  LocalDB::Instance().Insert(gone);

  const struct {
    const char* name;
    int32_t friend_id;
    std::wstring email, inner_id, email_addr, mobile;
    bool valid;
    int found;  // the friend_id found, 0 for none
  } cases[] = {
      {"id", 2, L"", L"", L"", L"", true, 2},
      {"email", 0, L"b@mail", L"", L"", L"", true, 2},
      {"inner id", 0, L"", L"in-b", L"", L"", true, 2},
      {"email address", 0, L"", L"", L"b@other", L"", true, 2},
      {"mobile", 0, L"", L"", L"", L"1302", true, 2},
      {"id before email", 1, L"b@mail", L"", L"", L"", true, 1},
      {"email before inner id", 0, L"a@mail", L"in-b", L"", L"", true, 1},
      {"inner id before email address", 0, L"", L"in-a", L"b@other", L"", true, 1},
      {"email address before mobile", 0, L"", L"", L"a@other", L"1302", true, 1},
      {"valid row, invalid probe", 1, L"", L"", L"", L"", false, 0},
      {"unknown email", 0, L"x@mail", L"", L"", L"", true, 0},
      {"invalid row by id, valid probe", 3, L"", L"", L"", L"", true, 0},
      {"invalid row by id, invalid probe", 3, L"", L"", L"", L"", false, 3},
      {"invalid row by mobile, invalid probe", 0, L"", L"", L"", L"1303", false, 3},
  };
  for (const auto& c : cases) {
    DB::tFriend probe;
    probe.friend_id = c.friend_id;
    probe.email = c.email;
    probe.inner_id = c.inner_id;
    probe.email_addr = c.email_addr;
    probe.mobile = c.mobile;
    probe.valid = c.valid;
    const bool found = LocalDB::Instance().Find(probe);
    EXPECT_EQ(c.found != 0, found) << c.name;
    if (found) {
      EXPECT_EQ(c.found, probe.friend_id) << c.name;
    }
  }
}

TEST_F(ContactRows, RowsWithoutAKeyAreNotFoundAndTouchNoStatement) {
  DB::tFriend noFriend;
  DB::tGroup noGroup;
  DB::tDepartment noDepartment;
  noDepartment.department_id = -1;
  const struct {
    const char* name;
    DB::ITable& row;
  } cases[] = {{"friend", noFriend}, {"group", noGroup}, {"department", noDepartment}};
  for (const auto& c : cases) {
    IBPP::Statement none;  // any use of it raises the kit's exception
    EXPECT_FALSE(c.row.Find(none)) << c.name;
    EXPECT_FALSE(LocalDB::Instance().Find(c.row)) << c.name;
  }
  EXPECT_TRUE(noFriend.valid);
  EXPECT_TRUE(log_.Find(L"LocalDB::Find()").empty());
}

TEST_F(ContactRows, GroupsAndDepartmentsWithoutAPositiveIdAreFoundByName) {
  DB::tGroup group;
  group.group_id = 40;
  group.group_name = L"Chess club";
  group.group_descp = L"Tuesdays";
  group.group_flags = 3;
  group.group_msg = 2;
  LocalDB::Instance().Insert(group);
  ExpectColumns("tGroup", {{"group_id", "40"}, {"group_name", "Chess club"}, {"group_descp", "Tuesdays"},
                           {"group_flags", "3"}, {"group_msg", "2"}});
  DB::tDepartment department;
  department.department_id = 50;
  department.parent_id = 5;
  department.department_name = L"Sales";
  department.department_descp = L"North";
  department.department_tp = 4;
  LocalDB::Instance().Insert(department);
  ExpectColumns("tDepartment", {{"department_id", "50"}, {"parent_id", "5"}, {"department_name", "Sales"},
                                {"department_descp", "North"}, {"department_tp", "4"}});

  for (int32_t id : {-1, 0}) {
    DB::tGroup g;
    g.group_id = id;
    g.group_name = L"Chess club";
    ASSERT_TRUE(LocalDB::Instance().Find(g)) << id;
    EXPECT_EQ(40, g.group_id);
    EXPECT_EQ(L"Tuesdays", g.group_descp);
    EXPECT_EQ(2, g.group_msg);
    DB::tDepartment d;
    d.department_id = id;
    d.department_name = L"Sales";
    ASSERT_TRUE(LocalDB::Instance().Find(d)) << id;
    EXPECT_EQ(50, d.department_id);
    EXPECT_EQ(5, d.parent_id);
    EXPECT_EQ(4, d.department_tp);
  }
  // A positive id is the key even when the name would match.
  DB::tGroup byId;
  byId.group_id = 41;
  byId.group_name = L"Chess club";
  EXPECT_FALSE(LocalDB::Instance().Find(byId));

  group.group_name = L"Go club";
  group.group_msg = 0;
  LocalDB::Instance().Update(group);
  department.parent_id = 0;
  department.department_name = L"Sales south";
  LocalDB::Instance().Update(department);
  ExpectColumns("tGroup", {{"group_name", "Go club"}, {"group_descp", "Tuesdays"}, {"group_msg", "0"}});
  ExpectColumns("tDepartment", {{"parent_id", "0"}, {"department_name", "Sales south"}});
  LocalDB::Instance().Delete(group);
  LocalDB::Instance().Delete(department);
  EXPECT_EQ(0, Scalar("select count(*) from tGroup"));
  EXPECT_EQ(0, Scalar("select count(*) from tDepartment"));
}

DB::tGroupMember MakeGroupMember(int group, int user) {
  DB::tGroupMember m;
  m.group_id = group;
  m.user_id = user;
  m.email = L"m@mail";
  m.fullname = L"full";
  m.personmsg = L"pmsg";
  m.showname = L"show";
  m.moreinfo = L"more";
  m.avatar = L"av.png";
  m.group_role = 9;
  m.flags = 10;
  m.roles = 11;
  m.settings = 12;
  m.online = true;
  m.status = 14;
  m.msgrsvr_id = 15;
  m.entry_addr = L"1.2.3.4:16";
  m.regist_time = 17;
  m.login_time = 18;
  m.mac_addr = L"mac";
  m.device = 20;
  return m;
}

TEST_F(ContactRows, GroupMembersAreStoredByNameAndDeletedOneOrAGroupAtATime) {
  DB::tGroupMember first = MakeGroupMember(1, 100);
  LocalDB::Instance().Insert(first);
  ExpectColumns("tGroupMember where user_id = 100",
                {{"group_id", "1"}, {"user_id", "100"}, {"email", "m@mail"}, {"fullname", "full"},
                 {"personmsg", "pmsg"}, {"showname", "show"}, {"moreinfo", "more"}, {"avatar", "av.png"},
                 {"group_role", "9"}, {"flags", "10"}, {"roles", "11"}, {"settings", "12"}, {"online", "T"},
                 {"status", "14"}, {"msgrsvr_id", "15"}, {"entry_addr", "1.2.3.4:16"},
                 {"cast(regist_time as int)", "17"}, {"cast(login_time as int)", "18"}, {"mac_addr", "mac"},
                 {"device", "20"}});
  for (auto [group, user] : {std::pair{1, 101}, {2, 100}, {2, 102}}) {
    DB::tGroupMember m = MakeGroupMember(group, user);
    LocalDB::Instance().Insert(m);
  }

  DB::tGroupMember changed = MakeGroupMember(1, 100);
  changed.showname = L"renamed";
  changed.group_role = 3;
  changed.online = false;
  changed.login_time = 99;
  LocalDB::Instance().Update(changed);
  DB::tGroupMember back;
  back.group_id = 1;
  back.user_id = 100;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(L"renamed", back.showname);
  EXPECT_EQ(3, back.group_role);
  EXPECT_FALSE(back.online);
  EXPECT_EQ(99, back.login_time);
  EXPECT_EQ(L"av.png", back.avatar);
  EXPECT_EQ(20, back.device);
  DB::tGroupMember sameUserOtherGroup;
  sameUserOtherGroup.group_id = 2;
  sameUserOtherGroup.user_id = 100;
  ASSERT_TRUE(LocalDB::Instance().Find(sameUserOtherGroup));
  EXPECT_EQ(L"show", sameUserOtherGroup.showname);

  LocalDB::Instance().Delete(changed);
  EXPECT_EQ(3, Scalar("select count(*) from tGroupMember"));
  DB::tGroupMember::DeleteByGroup(2);
  EXPECT_EQ(1, Scalar("select count(*) from tGroupMember"));
  EXPECT_EQ(101, Scalar("select user_id from tGroupMember where group_id = 1"));
}

TEST_F(ContactRows, DeleteByGroupLogsAndRaisesAFailure) {
  LocalDB::Instance().Shutdown();
  EXPECT_THROW(DB::tGroupMember::DeleteByGroup(1), IBPP::Exception);
  const auto errors = log_.Find(L"tGroupMember::DeleteByGroup()", L"Error ");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(8, errors[0].level);
}

TEST_F(ContactRows, DepartmentMembersKeepEachColumnApartFromTheDeclarationOrder) {
  DB::tDepartmentMember m;
  m.department_id = 3;
  m.user_id = 300;
  m.email = L"d@mail";
  m.fullname = L"full";
  m.personmsg = L"pmsg";
  m.moreinfo = L"more";
  m.flags = 11;
  m.roles = 12;
  m.settings = 13;
  m.online = true;
  m.status = 15;
  m.msgrsvr_id = 16;
  m.entry_addr = L"5.6.7.8:17";
  m.regist_time = 18;
  m.login_time = 19;
  m.username = L"user";
  m.usertitle = L"title";
  m.avatar = L"av.png";
  m.department_role = 10;
  m.mac_addr = L"mac";
  m.device = 21;
  LocalDB::Instance().Insert(m);
  ExpectColumns("tDepartmentMember",
                {{"department_id", "3"}, {"user_id", "300"}, {"email", "d@mail"}, {"fullname", "full"},
                 {"personmsg", "pmsg"}, {"username", "user"}, {"usertitle", "title"}, {"moreinfo", "more"},
                 {"avatar", "av.png"}, {"department_role", "10"}, {"flags", "11"}, {"roles", "12"},
                 {"settings", "13"}, {"online", "T"}, {"status", "15"}, {"msgrsvr_id", "16"},
                 {"entry_addr", "5.6.7.8:17"}, {"cast(regist_time as int)", "18"},
                 {"cast(login_time as int)", "19"}, {"mac_addr", "mac"}, {"device", "21"}});

  m.usertitle = L"new title";
  m.avatar = L"new.png";
  m.department_role = 1;
  m.device = 2;
  LocalDB::Instance().Update(m);
  DB::tDepartmentMember back;
  back.department_id = 3;
  back.user_id = 300;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  const auto tie = [](const DB::tDepartmentMember& r) {
    return std::tie(r.department_id, r.user_id, r.email, r.fullname, r.personmsg, r.moreinfo, r.flags, r.roles,
                    r.settings, r.online, r.status, r.msgrsvr_id, r.entry_addr, r.regist_time, r.login_time,
                    r.username, r.usertitle, r.avatar, r.department_role, r.mac_addr, r.device);
  };
  EXPECT_EQ(tie(m), tie(back));
  LocalDB::Instance().Delete(m);
  EXPECT_EQ(0, Scalar("select count(*) from tDepartmentMember"));
}

TEST_F(ContactRows, ASecondInsertOfAStoredKeyIsRefusedAndChangesNothing) {
  DB::tFriend f = MakeFriend(9, L"k");
  DB::tGroupMember g = MakeGroupMember(1, 9);
  DB::tDepartmentMember d;
  d.department_id = 1;
  d.user_id = 9;
  const struct {
    const char* name;
    DB::ITable& row;
    const char* count;
  } cases[] = {{"friend", f, "select count(*) from tFriend"},
               {"group member", g, "select count(*) from tGroupMember"},
               {"department member", d, "select count(*) from tDepartmentMember"}};
  for (const auto& c : cases) {
    LocalDB::Instance().Insert(c.row);
    log_.Clear();
    EXPECT_THROW(LocalDB::Instance().Insert(c.row), IBPP::SQLException) << c.name;
    EXPECT_EQ(1u, log_.Find(L"LocalDB::Insert()", L"Error ").size()) << c.name;
    EXPECT_EQ(1, Scalar(c.count)) << c.name;
  }
}

TEST_F(ContactRows, PhotosOfAnySizeRoundTripAndNoPhotoIsStoredAsNull) {
  const size_t sizes[] = {0, 1, 65535, 65536, 100000, 300001};
  int32_t id = 0;
  for (size_t size : sizes) {
    DB::tFriendPhoto photo;
    photo.friend_id = ++id;
    photo.md5code = L"md5-" + std::to_wstring(size);
    photo.url = L"http://127.0.0.1/a.jpg";
    photo.path = L"/tmp/a.jpg";
    for (size_t i = 0; i < size; ++i) photo.photo.push_back(static_cast<uint8_t>(i * 7 + i / 251));
    LocalDB::Instance().Insert(photo);

    DB::tFriendPhoto back;
    back.friend_id = id;
    back.photo = {1, 2, 3};  // emptied by the fetch when nothing is stored
    ASSERT_TRUE(LocalDB::Instance().Find(back)) << size;
    EXPECT_EQ(photo.md5code, back.md5code);
    EXPECT_EQ(photo.url, back.url);
    EXPECT_EQ(photo.path, back.path);
    EXPECT_EQ(photo.photo.size(), back.photo.size());
    EXPECT_TRUE(photo.photo == back.photo) << size;
  }
  EXPECT_EQ(1, Scalar("select count(*) from tFriendPhoto where photo is null"));
  EXPECT_EQ(1, Scalar("select friend_id from tFriendPhoto where photo is null"));
}

TEST_F(ContactRows, PhotoUpdateReplacesThePictureOrClearsIt) {
  DB::tFriendPhoto photo;
  photo.friend_id = 8;
  photo.photo.assign(1000, 0xAB);
  LocalDB::Instance().Insert(photo);

  photo.md5code = L"new";
  photo.photo.assign(150000, 0xCD);
  LocalDB::Instance().Update(photo);
  DB::tFriendPhoto back;
  back.friend_id = 8;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(L"new", back.md5code);
  EXPECT_TRUE(photo.photo == back.photo);

  photo.photo.clear();
  LocalDB::Instance().Update(photo);
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_TRUE(back.photo.empty());
  EXPECT_EQ(1, Scalar("select count(*) from tFriendPhoto where photo is null"));

  LocalDB::Instance().Delete(photo);
  EXPECT_FALSE(LocalDB::Instance().Find(back));
}

}  // namespace
