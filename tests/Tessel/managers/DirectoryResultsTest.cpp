// Directory replies offered to the messenger manager by a running core.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/root/RootMessagesGroups.h"

namespace EventsTest {
namespace {

typedef ROOT::GetFriendsT<ROOT::RootData> GetFriends;

ROOT::FriendT<SmartData::IData> Record(int id, const std::wstring& nickname) {
  ROOT::FriendT<SmartData::IData> record;
  record.friend_id = id;
  record.nickname = nickname;
  record.fullname = L"user " + std::to_wstring(id);
  return record;
}

// The stored row of that friend, valid or not.
DB::tFriend Stored(int id) {
  DB::tFriend row;
  row.friend_id = id;
  if (LocalDB::Instance().Find(row)) return row;
  row.valid = false;
  EXPECT_TRUE(LocalDB::Instance().Find(row));
  return row;
}

class DirectoryResults : public EventsFixture {
 protected:
  // Two stored friends with their local data: 1 to be listed again, 2 to be dropped.
  void StoreKnownFriends() {
    for (int id : {1, 2}) {
      DB::tFriend row;
      row.friend_id = id;
      row.avatar = L"face" + std::to_wstring(id) + L".jpg";
      row.msg_cnt = 3;
      row.active_time = 1000;
      row.nickname = L"before";
      LocalDB::Instance().Insert(row);
    }
  }
};

TEST_F(DirectoryResults, AFriendsReplyKeepsLocalDataAndInvalidatesUnlistedFriends) {
  StoreKnownFriends();
  GetFriends reply;
  reply.friends = {Record(1, L"again"), Record(3, L"new")};
  EXPECT_EQ(1, Deliver(reply));
  const DB::tFriend listed = Stored(1);
  EXPECT_TRUE(listed.valid);
  EXPECT_EQ(L"again", listed.nickname);
  EXPECT_EQ(L"face1.jpg", listed.avatar);
  EXPECT_EQ(3, listed.msg_cnt);
  EXPECT_EQ(1000, listed.active_time);
  const DB::tFriend dropped = Stored(2);
  EXPECT_FALSE(dropped.valid);
  EXPECT_EQ(L"face2.jpg", dropped.avatar);
  const DB::tFriend added = Stored(3);
  EXPECT_TRUE(added.valid);
  EXPECT_EQ(L"user_logo.png", added.avatar);
  EXPECT_EQ(0, added.msg_cnt);
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::OnRootData_GetFriends()", L"complete! friend cnt: 2").size());
}

TEST_F(DirectoryResults, AFriendsReplyThatFailsHalfWayLeavesThePreviousRows) {
  StoreKnownFriends();
  GetFriends reply;
  // The second nickname is longer than its column: the database refuses that row.
  reply.friends = {Record(1, L"again"), Record(3, std::wstring(300, L'x'))};
  EXPECT_EQ(1, Deliver(reply));
  EXPECT_TRUE(Stored(1).valid);
  EXPECT_EQ(L"before", Stored(1).nickname);
  EXPECT_TRUE(Stored(2).valid);
  EXPECT_EQ(-1, Count("select friend_id from tFriend where friend_id=3"));
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::OnRootData_GetFriends()", L"Error").size());
}

TEST_F(DirectoryResults, CountsReachKnownRowsOnly) {
  StoreKnownFriends();
  ROOT::GetFriendMessagesCountT<ROOT::RootData> reply;
  reply.counts.resize(2);
  reply.counts[0].peer = 1;
  reply.counts[0].count = 9;
  reply.counts[1].peer = 50;  // not stored
  reply.counts[1].count = 4;
  EXPECT_EQ(1, Deliver(reply));
  EXPECT_EQ(9, Stored(1).msg_cnt);
  EXPECT_EQ(2, Count("select count(*) from tFriend"));
}

TEST_F(DirectoryResults, GroupMembersKeepTheirDeviceAndTheOwnRowShowsTheClient) {
  DB::tGroupMember before;
  before.group_id = 5;
  before.user_id = 42;
  before.mac_addr = L"0112AB34CD56EF78";
  before.device = 1;
  LocalDB::Instance().Insert(before);
  ROOT::GetGroupMembersByUserT<ROOT::RootData> reply;
  reply.members.resize(3);
  reply.members[0].group_id = 5;
  reply.members[0].user_id = 42;
  reply.members[1].group_id = 5;
  reply.members[1].user_id = kSelf;
  reply.members[2] = reply.members[0];  // listed twice: updated, the reply still stored
  reply.members[2].showname = L"twice";
  EXPECT_EQ(1, Deliver(reply));
  DB::tGroupMember kept;
  kept.group_id = 5;
  kept.user_id = 42;
  ASSERT_TRUE(LocalDB::Instance().Find(kept));
  EXPECT_EQ(L"0112AB34CD56EF78", kept.mac_addr);
  EXPECT_EQ(1, kept.device);
  EXPECT_EQ(L"twice", kept.showname);
  DB::tGroupMember own;
  own.group_id = 5;
  own.user_id = kSelf;
  ASSERT_TRUE(LocalDB::Instance().Find(own));
  EXPECT_TRUE(own.online);
  EXPECT_GT(own.login_time, 0);
}

TEST_F(DirectoryResults, GroupsReplaceTheStoredGroupsWithZeroCounts) {
  ROOT::GetGroupsByUserT<ROOT::RootData> reply;
  reply.groups.resize(2);
  reply.groups[0].group_id = 5;
  reply.groups[0].group_name = L"five";
  reply.groups[1].group_id = 6;
  EXPECT_EQ(1, Deliver(reply));
  ROOT::GetGroupMessagesCountT<ROOT::RootData> counts;
  counts.counts.resize(1);
  counts.counts[0].peer = 6;
  counts.counts[0].count = 2;
  EXPECT_EQ(1, Deliver(counts));
  EXPECT_EQ(2, Count("select group_msg from tGroup where group_id=6"));
  EXPECT_EQ(1, Deliver(reply));
  EXPECT_EQ(0, Count("select group_msg from tGroup where group_id=6"));
  EXPECT_EQ(2, Count("select count(*) from tGroup"));
}

}  // namespace
}  // namespace EventsTest
