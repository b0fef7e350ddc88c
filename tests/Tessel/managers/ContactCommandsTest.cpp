#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/root/RootMessagesGroups.h"
#include "support/TestSupport.h"

namespace ContactsTest {
namespace {

const int kUpdateFriend = 7414, kRemoveFriend = 7415, kNewUser = 7403, kAppendMember = 7509;

class ContactCommands : public ContactsCore {
 protected:
  MsgrMgr* mgr_ = MsgrMgr::Instance();
};

TEST_F(ContactCommands, AnUpdateOfAnUnknownFriendSendsNothingAndOfAStoredOneKeepsWhatIsLeftOut) {
  mgr_->funcRoot_UpdateFriend(kAnn, L"Annie", L"Work");
  EXPECT_EQ(directory_.Requests(kUpdateFriend), 0);
  EXPECT_TRUE(frame_->Of(8605).empty());

  StoreFriend(kAnn);
  mgr_->funcRoot_UpdateFriend(kAnn, nullptr, L"Work");
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.nickname, L"Ann Lee");
  EXPECT_EQ(row.cataname, L"Work");
  ASSERT_EQ(directory_.Friends(kLin).size(), 1u);
  EXPECT_EQ(directory_.Friends(kLin)[0].nickname, L"Ann Lee");
  ASSERT_EQ(frame_->Of(8605).size(), 1u);
  EXPECT_EQ(frame_->Of(8605)[0].value, kAnn);
}

TEST_F(ContactCommands, AnUpdateTheServerRefusesChangesNothingLocally) {
  StoreFriend(kBob, false);
  mgr_->funcRoot_UpdateFriend(kBob, L"Bobby", nullptr);
  EXPECT_EQ(directory_.Requests(kUpdateFriend), 1);
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kBob, &row));
  EXPECT_EQ(row.nickname, L"Bob Ray");
  EXPECT_TRUE(frame_->Of(8605).empty());
}

TEST_F(ContactCommands, ARemovalDeletesTheRowSendsTheDelNoticeAndReportsTheChange) {
  StoreFriend(kAnn);
  mgr_->funcRoot_RemoveFriend(kAnn, true);
  EXPECT_FALSE(IsStored(kAnn));
  EXPECT_TRUE(directory_.Friends(kLin).empty());
  ASSERT_TRUE(AwaitSent(7036, 1));
  const auto sent = Sent<MsgrMgr::AddFriendNotice>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sender, MsgrMgr::kAddFriendDel);
  EXPECT_NE(sent[0].body.find(L"type=\"del\""), std::wstring::npos);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent[0]).target), kAnn);
  ASSERT_EQ(frame_->Of(8605).size(), 1u);
  EXPECT_EQ(frame_->Of(8605)[0].value, 0);
}

TEST_F(ContactCommands, ARemovalTheServerRefusesKeepsTheRowAndSendsNoNotice) {
  StoreFriend(kAnn, false);
  mgr_->funcRoot_RemoveFriend(kAnn, true);
  EXPECT_EQ(directory_.Requests(kRemoveFriend), 1);
  EXPECT_TRUE(IsStored(kAnn));
  EXPECT_TRUE(Sent<MsgrMgr::AddFriendNotice>().empty());
  EXPECT_TRUE(frame_->Of(8605).empty());
}

TEST_F(ContactCommands, CategoriesAreRenamedAndMovedOnlyWhenAServerAnswered) {
  StoreFriend(kAnn);
  mgr_->funcRoot_UpdateFriend(kAnn, nullptr, L"Old");
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  EXPECT_FALSE(mgr_->funcRoot_RenameFriendsCat(L"Old", L"New"));
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.cataname, L"Old");
  EXPECT_TRUE(mgr_->funcRoot_RenameFriendsCat(L"Old", L"New"));
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.cataname, L"New");
  EXPECT_EQ(directory_.Friends(kLin)[0].cataname, L"New");

  EXPECT_TRUE(mgr_->funcRoot_UpdateFriendsCat(L"Moved", {kAnn, kBob}));  // bob is not stored
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.cataname, L"Moved");
  EXPECT_FALSE(IsStored(kBob));
}

TEST_F(ContactCommands, SequenceNumbersCountPerName) {
  EXPECT_EQ(mgr_->funcRoot_Sequence(L"STUN", nullptr), 1);
  EXPECT_EQ(mgr_->funcRoot_Sequence(L"STUN", nullptr), 2);
  EXPECT_EQ(mgr_->funcRoot_Sequence(L"STUN", L"CMCU"), 1);
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  EXPECT_EQ(mgr_->funcRoot_Sequence(L"STUN", nullptr), 0);
}

TEST_F(ContactCommands, RegistrationWithoutAPasswordIsRefusedBeforeAnythingIsSent) {
  {
    DialogActor actor([](HWND dialog) {
      SetField(dialog, "email", L"dan");
      SetField(dialog, "fullname", L"Dan Fox");
      Press(dialog, "OK");
    });
    EXPECT_FALSE(mgr_->funcMsgr_NewUser());
    EXPECT_TRUE(actor.Ran());
  }
  EXPECT_EQ(directory_.Requests(kNewUser), 0);
  {
    DialogActor actor([](HWND dialog) { Press(dialog, "CANCEL"); });
    EXPECT_TRUE(mgr_->funcMsgr_NewUser());
  }
  EXPECT_EQ(directory_.Requests(kNewUser), 0);
  {
    DialogActor actor([](HWND dialog) {
      SetField(dialog, "email", L"dan");
      SetField(dialog, "password", L"s3cret");
      SetField(dialog, "fullname", L"Dan Fox");
      Press(dialog, "OK");
    });
    EXPECT_TRUE(mgr_->funcMsgr_NewUser());
  }
  EXPECT_EQ(directory_.Requests(kNewUser), 1);
  EXPECT_EQ(directory_.User(L"dan").fullname, L"Dan Fox");
}

class GroupCommands : public ContactsCore {
 protected:
  void SetUp() override {
    ContactsCore::SetUp();
    ROOT::GroupInfoT<SmartData::IData> group;
    group.group_id = 5;
    group.group_name = L"Team";
    directory_.AddGroup(group);
  }
  bool IsMember(int group, int user) {
    DB::tGroupMember row;
    row.group_id = group;
    row.user_id = user;
    return LocalDB::Instance().Find(row);
  }
  MsgrMgr* mgr_ = MsgrMgr::Instance();
};

TEST_F(GroupCommands, SelfOrANonFriendIsRefusedByIdWithoutARequest) {
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(5, kLin));
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(5, kAnn));
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(5, L"lin"));
  EXPECT_EQ(directory_.Requests(kAppendMember), 0);
}

TEST_F(GroupCommands, AMemberIsAddedOnlyWhenTheServerSaysSoAndTheOthersAreTold) {
  StoreFriend(kAnn);
  EXPECT_TRUE(mgr_->funcRoot_AddGroupMember(5, kAnn));
  EXPECT_TRUE(IsMember(5, kAnn));
  ASSERT_TRUE(AwaitSent(7017, 1));
  auto sent = Sent<MSGR::AddGroupMemberT<MSGR::MsgrData>>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent[0]).target), 5);
  EXPECT_EQ(sent[0].group, 5);
  EXPECT_EQ(sent[0].user, kAnn);
  EXPECT_EQ(sent[0].fullname, L"Ann Lee");
  ASSERT_EQ(frame_->Of(8606).size(), 1u);

  // Already a member at the server, and a group the server does not have: refused.
  DB::tGroupMember stored;
  stored.group_id = 5;
  stored.user_id = kAnn;
  LocalDB::Instance().Delete(stored);
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(5, kAnn));
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(6, kAnn));
  EXPECT_FALSE(IsMember(5, kAnn));
  EXPECT_FALSE(IsMember(6, kAnn));
  EXPECT_EQ(directory_.Requests(kAppendMember), 3);
  EXPECT_EQ(Sent<MSGR::AddGroupMemberT<MSGR::MsgrData>>().size(), 1u);
  EXPECT_EQ(frame_->Of(8606).size(), 1u);
}

TEST_F(GroupCommands, AMemberAddedByAccountIsStoredOnlyWhenTheServerAdded) {
  EXPECT_TRUE(mgr_->funcRoot_AddGroupMember(5, L"bob"));
  EXPECT_TRUE(IsMember(5, kBob));
  EXPECT_FALSE(mgr_->funcRoot_AddGroupMember(6, L"ann"));
  EXPECT_FALSE(IsMember(6, kAnn));
  ASSERT_TRUE(AwaitSent(7017, 1));
  EXPECT_EQ(Sent<MSGR::AddGroupMemberT<MSGR::MsgrData>>().size(), 1u);
}

// The server has changed: a local database that fails is logged under the command, which
// completes, and tells the others all the same.
TEST_F(GroupCommands, ADatabaseErrorIsLoggedUnderTheCommandWhichStillCompletes) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  directory_.AddGroupMember(5, kAnn, L"Ann", 0);
  LocalDB::Instance().Shutdown();
  EXPECT_TRUE(mgr_->funcRoot_AddGroupMember(5, L"bob"));
  EXPECT_TRUE(AwaitSent(7017, 1));
  EXPECT_TRUE(mgr_->funcRoot_JoinGroup(5));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return frame_->Of(8615).size() == 1; }));
  EXPECT_EQ(log.Find(L"MsgrMgr::funcRoot_AddGroupMember()", L"Error").size(), 1u);
  EXPECT_EQ(log.Find(L"MsgrMgr::LoadGroup()", L"Error").size(), 1u);
}

TEST_F(GroupCommands, JoiningLoadsTheGroupAndQuittingRemovesItAfterTheAnswer) {
  directory_.AddGroupMember(5, kAnn, L"Ann", 0);
  EXPECT_TRUE(mgr_->funcRoot_JoinGroup(5));
  EXPECT_TRUE(IsMember(5, kAnn));
  EXPECT_TRUE(IsMember(5, kLin));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return frame_->Of(8615).size() == 1; }));
  // Joined again: the stored group is not fetched again, the join is still announced.
  const int fetches = directory_.Requests(ROOT::GetGroupT<ROOT::RootData>::kType);
  EXPECT_TRUE(mgr_->funcRoot_JoinGroup(5));
  EXPECT_EQ(directory_.Requests(ROOT::GetGroupT<ROOT::RootData>::kType), fetches);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return frame_->Of(8615).size() == 2; }));

  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  EXPECT_FALSE(mgr_->funcRoot_QuitGroup(5));
  EXPECT_TRUE(IsMember(5, kAnn));
  EXPECT_TRUE(mgr_->funcRoot_QuitGroup(5));
  EXPECT_FALSE(IsMember(5, kAnn));
  EXPECT_FALSE(IsMember(5, kLin));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return frame_->Of(8616).size() == 1; }));
}

TEST_F(GroupCommands, ChangesOfTheGroupAndItsMembersFollowTheServer) {
  EXPECT_TRUE(mgr_->funcRoot_JoinGroup(5));
  EXPECT_TRUE(mgr_->funcRoot_ModifyGroup(5, L"Crew", L"All of us"));
  ASSERT_EQ(directory_.Groups().size(), 1u);
  EXPECT_EQ(directory_.Groups()[0].group_name, L"Crew");
  EXPECT_FALSE(mgr_->funcRoot_ModifyGroupMember(5, kAnn, L"A", 1, 0));  // no local row
  EXPECT_TRUE(mgr_->funcRoot_ModifyGroupMember(5, kLin, L"Boss", 3, 1));
  EXPECT_EQ(directory_.GroupMembers(5).size(), 1u);
  EXPECT_EQ(directory_.GroupMembers(5)[0].showname, L"Boss");
  const int made = mgr_->funcRoot_NewGroup(1, 0, L"Fresh", L"", 0);
  EXPECT_GT(made, 5);
}

}  // namespace
}  // namespace ContactsTest
