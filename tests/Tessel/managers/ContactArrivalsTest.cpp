// Messenger records about users and groups the local database does not hold yet, arriving over
// the messenger test server.
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"

namespace ContactsTest {
namespace {

class Arrivals : public ContactsCore {
 protected:
  void SetUp() override {
    ContactsCore::SetUp();
    // The server learns the client's endpoint from its presence.
    core_->SendOnline(0);
    Netlib::SocketAddress endpoint;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Endpoint(kLin, endpoint); }));
  }
  HWND Chat(int user) { return core_->QueryFrame(CChatView::kFrameKind, user, 0, nullptr); }
  void SendChat(int from, const wchar_t* body) {
    MSGR::ChatMessageT<MSGR::MsgrData> message;
    message.sender = from;
    message.body = body;
    ASSERT_NE(messenger_->Inject(kLin, message, from), 0);
  }
};

class StrangerMessages : public Arrivals {};

TEST_F(StrangerMessages, AnUnknownSenderTheDirectoryKnowsIsStoredAsAStrangerAndGetsAChat) {
  // The chat window's first look at its contact finds the row already stored.
  bool storedWhenOpened = false;
  frame_->onEvent = [&](UINT type) {
    // The chat window announces its peer again once it is open; the first look is what counts.
    if (type == UI::FriendInfoChangedT<UI::UiData>::kType && !Chat(kBob) && IsStored(kBob)) storedWhenOpened = true;
  };
  SendChat(kBob, L"hello");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Chat(kBob) != nullptr; }));
  EXPECT_TRUE(storedWhenOpened);
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kBob, &row));
  EXPECT_EQ(row.cataname, Text(L"FRDTREE_CATA_STRANGER"));
  EXPECT_EQ(row.fullname, L"Bob Ray");
}

TEST_F(StrangerMessages, ASenderNobodyKnowsOpensNothingAndIsNotStored) {
  SendChat(4242, L"who am I");
  StoreFriend(kAnn);
  SendChat(kAnn, L"a friend");  // arrives after the first: its chat shows the first was handled
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Chat(kAnn) != nullptr; }));
  EXPECT_FALSE(Chat(4242));
  EXPECT_FALSE(IsStored(4242));
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_TRUE(row.cataname.empty());  // a friend stays in its category
}

class GroupJoin : public Arrivals {
 protected:
  bool GroupStored(int id) {
    DB::tGroup group;
    group.group_id = id;
    return LocalDB::Instance().Find(group);
  }
};

TEST_F(GroupJoin, BeingAddedLoadsTheGroupAndItsMembersFromTheDirectoryAndAnnouncesTheJoin) {
  ROOT::GroupInfoT<SmartData::IData> info;
  info.group_name = L"Physics";
  info.group_descp = L"Tuesdays";
  const int group = directory_.AddGroup(info);
  directory_.AddGroupMember(group, kAnn, L"ann");
  directory_.AddGroupMember(group, kLin, L"lin");
  MSGR::AddGroupMemberT<MSGR::MsgrData> added;
  added.group = group;
  added.user = kLin;
  ASSERT_NE(messenger_->Inject(kLin, added), 0);
  const UINT join = UI::JoinGroupT<UI::UiData>::kType;
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !frame_->Of(join).empty(); }));
  ASSERT_TRUE(GroupStored(group));
  DB::tGroup row;
  row.group_id = group;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_EQ(row.group_name, L"Physics");
  EXPECT_EQ(row.group_descp, L"Tuesdays");
  for (int user : {kAnn, kLin}) {
    DB::tGroupMember member;
    member.group_id = group;
    member.user_id = user;
    EXPECT_TRUE(LocalDB::Instance().Find(member)) << user;
  }
  EXPECT_EQ(frame_->Of(join).size(), 1u);
}

}  // namespace
}  // namespace ContactsTest
