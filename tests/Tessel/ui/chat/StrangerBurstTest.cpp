// Messages from senders "lin"'s contacts do not hold: looked up at the directory off the
// interface thread, stored as strangers, and in a burst given no pile of windows.
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Common/LanguageTable.h"
#include "Common/MD5.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"

namespace ChatTest {
namespace {

const int kFirstStranger = 501, kStrangers = 20;

class StrangerBurst : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    core_->SendOnline(0);  // the server learns the client's endpoint
    Netlib::SocketAddress endpoint;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Endpoint(kLin, endpoint); }));
    for (int n = 0; n < kStrangers; ++n) {
      ROOT::GetUser3T<SmartData::IData> profile;
      profile.user_id = kFirstStranger + n;
      profile.email = L"s" + std::to_wstring(n);
      profile.fullname = L"Stranger " + std::to_wstring(n);
      directory_.AddUser(profile.email, MD5HexString(L"pw"), profile);
    }
  }
  void From(int sender, const std::wstring& text) {
    Chat chat = Message(sender, kLin, sender, text);
    ASSERT_NE(messenger_->Inject(kLin, chat, sender), 0);
  }
  bool Stored(int user) { return StoredSenders(user).size() == 1; }
};

TEST_F(StrangerBurst, TwentyStrangersInASecondOpenOneWindowAndAllTwentyAreKept) {
  for (int n = 0; n < kStrangers; ++n) From(kFirstStranger + n, L"hello " + std::to_wstring(n));
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    for (int n = 0; n < kStrangers; ++n)
      if (!Stored(kFirstStranger + n)) return false;
    return true;
  }));
  CoreTest::Pump();
  int windows = 0;
  for (int n = 0; n < kStrangers; ++n) {
    SCOPED_TRACE(n);
    const int user = kFirstStranger + n;
    DB::tFriend row;
    ASSERT_TRUE(IsStored(user, &row));
    EXPECT_EQ(row.cataname, GetLanguageTable().GetText(L"FRDTREE_CATA_STRANGER"));
    if (core_->QueryFrame(CChatView::kFrameKind, user, 0, nullptr)) {
      ++windows;
    } else {
      EXPECT_EQ(row.msg_cnt, 1);  // waiting, unread, for the user to open it
    }
  }
  EXPECT_EQ(windows, 1);
}

// The directory answers slowly; meanwhile a friend's message is shown at once.
TEST_F(StrangerBurst, ASlowLookUpHoldsUpNoOtherConversation) {
  HWND ann = Open(kAnn);
  ASSERT_TRUE(ann);
  TestServers::Fault slow;
  slow.kind = TestServers::Fault::kPieces;
  slow.pieces = 2;
  slow.pauseMs = 3000;
  directory_.QueueFaults({slow});
  From(kFirstStranger, L"who am I");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return directory_.Requests(ROOT::GetUser3T<ROOT::RootData>::kType) > 0; }));
  From(kAnn, L"still there?");
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    for (const Item& item : Items(ann))
      if (item.text.find(L"still there?") != std::wstring::npos) return true;
    return false;
  }));
  EXPECT_FALSE(IsStored(kFirstStranger));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return Stored(kFirstStranger); }));
}

}  // namespace
}  // namespace ChatTest
