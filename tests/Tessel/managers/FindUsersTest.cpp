#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "support/TestSupport.h"

namespace ContactsTest {
namespace {

const int kFindUser3 = 7435, kGetUser3 = 7436, kUpdateFriend = 7414;

class FindUsers : public ContactsCore {
 protected:
  int Lookups() const { return directory_.Requests(kFindUser3) + directory_.Requests(kGetUser3); }
  HWND Chat(int user) { return core_->QueryFrame(CChatView::kFrameKind, user, 0, nullptr); }
  std::vector<MSGR::Online2T<MSGR::MsgrData>> PresenceSentTo(int user) const {
    std::vector<MSGR::Online2T<MSGR::MsgrData>> to;
    for (const auto& online : Sent<MSGR::Online2T<MSGR::MsgrData>>()) {
      if (MSGR::HeaderOf(online).target == user) to.push_back(online);
    }
    return to;
  }
  MsgrMgr* mgr_ = MsgrMgr::Instance();
};

TEST_F(FindUsers, AStoredFriendNeedsNoRequestAndOthersAreAskedByAccountOrId) {
  StoreFriend(kAnn);
  const int before = Lookups();
  struct Case {
    int id;
    const wchar_t* email;
    int expected;
    const wchar_t* fullname;
  } cases[] = {
      {kAnn, L"", 0, L"Ann Lee"},       {0, L"ann", 0, L"Ann Lee"},     {0, L"bob", kBob, L"Bob Ray"},
      {kCid, L"", kCid, L"Cid Moe"},    {0, L"nobody", -2, L""},        {4242, L"", -2, L""},
      {kBob, L"nobody", kBob, L"Bob Ray"}, {0, L"", -1, L""},
  };
  for (const Case& c : cases) {
    DB::tFriend row;
    row.friend_id = c.id;
    row.email = c.email;
    EXPECT_EQ(mgr_->FindUser(row), c.expected) << c.id << " " << Platform::WideToUtf8(c.email);
    EXPECT_EQ(row.fullname, c.fullname) << c.id;
  }
  DB::tFriend stored;
  stored.friend_id = kAnn;
  mgr_->FindUser(stored);
  EXPECT_EQ(Lookups() - before, 6);  // none for the two stored lookups, nor for the empty row
}

TEST_F(FindUsers, AddingByAccountTellsOfUnknownUsersAndFriendsAndAddsTheOthersAtOnce) {
  StoreFriend(kBob);
  EXPECT_EQ(mgr_->AddFriendByEmail(L"nobody"), 0);
  EXPECT_EQ(mgr_->AddFriendByEmail(L"bob"), 0);
  EXPECT_EQ(directory_.Requests(kUpdateFriend), 0);
  EXPECT_EQ(mgr_->AddFriendByEmail(L"lin"), 0);  // oneself
  EXPECT_EQ(mgr_->AddFriendByEmail(L"cid"), 0);  // nobody may add him
  EXPECT_EQ(directory_.Requests(kUpdateFriend), 0);
  EXPECT_FALSE(IsStored(kCid));

  mgr_->AddFriendByEmail(L"ann");
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.fullname, L"Ann Lee");
  EXPECT_EQ(row.nickname, L"Ann Lee");
  EXPECT_TRUE(Chat(kAnn));
  ASSERT_TRUE(AwaitSent(7036, 1));
  EXPECT_NE(Sent<MsgrMgr::AddFriendNotice>()[0].body.find(L"type=\"msg\""), std::wstring::npos);
  // The new friend learns at once that the user is online.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !PresenceSentTo(kAnn).empty(); }));
  EXPECT_EQ(PresenceSentTo(kAnn)[0].user, kLin);
}

TEST_F(FindUsers, ARequestGoesOutThroughTheDialogAndItsAcceptanceAddsTheFriend) {
  std::wstring shownTo;
  {
    DialogActor actor([&](HWND dialog) {
      shownTo = Field(dialog, "invite_email");
      SetField(dialog, "invite_message", L"Hi Bob");
      Press(dialog, "OK");
    });
    mgr_->AddFriendByEmail(L"bob");
    EXPECT_TRUE(actor.Ran());
  }
  EXPECT_EQ(shownTo, L"bob");
  ASSERT_TRUE(AwaitSent(7036, 1));
  const auto request = Sent<MsgrMgr::AddFriendNotice>()[0];
  EXPECT_EQ(request.sender, MsgrMgr::kAddFriendRequest);
  EXPECT_NE(request.body.find(L"Hi Bob"), std::wstring::npos);
  EXPECT_FALSE(IsStored(kBob));

  // Bob's answer arrives: the pending request lets it add him.
  mgr_->OnMsgrData_AddFriendAck(kBob, L"Bob Ray", true);
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kBob, &row));
  EXPECT_EQ(row.fullname, L"Bob Ray");
  EXPECT_TRUE(Chat(kBob));
}

TEST_F(FindUsers, ACancelledRequestDialogSendsNothing) {
  {
    DialogActor actor([](HWND dialog) { Press(dialog, "CANCEL"); });
    mgr_->AddFriendByEmail(L"bob");
    EXPECT_TRUE(actor.Ran());
  }
  CoreTest::Pump();
  EXPECT_TRUE(Sent<MsgrMgr::AddFriendNotice>().empty());
}

TEST_F(FindUsers, AChatWithAUserOnlyTheDirectoryKnowsStoresAStranger) {
  EXPECT_EQ(mgr_->OpenChatById(4242, nullptr), nullptr);
  EXPECT_EQ(mgr_->OpenChatByEmail(L"nobody", nullptr), nullptr);
  HWND chat = mgr_->OpenChatById(kBob, nullptr);
  ASSERT_TRUE(chat);
  EXPECT_EQ(Chat(kBob), chat);
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kBob, &row));
  EXPECT_EQ(row.cataname, Text(L"FRDTREE_CATA_STRANGER"));
  EXPECT_EQ(mgr_->OpenChatByEmail(L"bob", nullptr), chat);
  ASSERT_TRUE(mgr_->OpenChatByEmail(L"ann", nullptr));
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.cataname, Text(L"FRDTREE_CATA_STRANGER"));
}

TEST_F(FindUsers, ARemovalNoticeReachesTheMessengerServerAndTellsTheUser) {
  const int slot = CNotifyWnd::StackSlot();
  mgr_->SendAddFriendDel(kBob, L"Bob Ray");
  ASSERT_TRUE(AwaitSent(7036, 1));
  const auto removal = Sent<MsgrMgr::AddFriendNotice>()[0];
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(removal).target), kBob);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(removal).sender), kLin);
  EXPECT_EQ(removal.sender, MsgrMgr::kAddFriendDel);
  EXPECT_NE(removal.body.find(L"type=\"del\""), std::wstring::npos);
  EXPECT_GT(removal.time, 0);
  EXPECT_EQ(CNotifyWnd::StackSlot(), slot + 1);
}

TEST_F(FindUsers, OfflineMessagesAreKeptAtTheDirectory) {
  EXPECT_NE(mgr_->StoreAddFriendRequest(kBob, L"say \"hi\" <now>", true), 0);
  EXPECT_NE(mgr_->StoreAddFriendAck(kBob, false), 0);
  EXPECT_NE(mgr_->StoreChatMessage(kBob, L"hello"), 0);
  const auto kept = directory_.Messages();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].msg_tp, MsgrMgr::kAddFriendRequest);
  EXPECT_EQ(kept[0].from_id, kLin);
  EXPECT_EQ(kept[0].to_id, kBob);
  // The text stays one attribute, its quotes and markup escaped.
  EXPECT_EQ(kept[0].context,
            L"<AddFriend type=\"request\" accept=\"true\" msg=\"say &quot;hi&quot; &lt;now&gt;\" />");
  EXPECT_EQ(kept[1].msg_tp, MsgrMgr::kAddFriendAck);
  EXPECT_EQ(kept[1].context, L"<AddFriend type=\"ack\" accept=\"false\" msg=\"\" />");
  EXPECT_EQ(kept[2].context, L"hello");
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  EXPECT_EQ(mgr_->StoreAddFriendMsg(kBob), 0);
}

}  // namespace
}  // namespace ContactsTest
