// A chat the peer cannot get at once is not lost: one for a peer who is offline, or one the
// messenger server never confirmed, is kept at the directory for the peer's next login and the
// conversation says so; one the directory cannot keep either is shown as not delivered, with a
// button that sends it again. Over a lossy path every chat arrives once or is kept.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "DeliveryFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayoutTypes.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/root/RootMessages.h"
#include "servers/messenger/LossyPath.h"

namespace ChatTest {
namespace {

using htmlayout::dom::element;

// What ann's window shows of each message she sent, by its text.
std::vector<std::wstring> DeliveryOfOwn(HWND chat) {
  std::vector<std::wstring> marks;
  for (const Item& item : Items(chat)) {
    if (item.own) marks.push_back(item.delivery);
  }
  return marks;
}

class StoredForLater : public DeliveryRoad {
 protected:
  void SetUp() override {
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    AddServerEntries();
  }
  // Logs the current user off and `account` in (the same client, another home folder).
  bool LogInAs(const wchar_t* account, const wchar_t* password) {
    WhileClockMoves([&] {
      core_->Logoff(true);
      CoreTest::Pump();
    });
    if (!core_->Login(LoginCredential{account, password}, L"")) return false;
    return Within([&] { return core_->GetClientState() == Tessel::kOnline; }, 120000);
  }
};

TEST_F(StoredForLater, FiftyChatsToAPeerWhoIsNotRunningReachHimAtHisNextLoginOnceEach) {
  ASSERT_TRUE(LogInThenStopTheClock());
  HWND chat = OpenChatWithBob();
  ASSERT_TRUE(chat);
  for (int i = 0; i < 50; ++i) View(chat).ChatCtrl().SendText(L"while you were away " + std::to_wstring(i));
  ASSERT_TRUE(Within([&] { return KeptFor(bobId_) == 50; }, 30000));
  EXPECT_EQ(DeliveryOfOwn(chat), std::vector<std::wstring>(50, L"stored"));
  std::set<std::wstring> ids;
  for (const auto& m : directory_.Messages()) {
    EXPECT_EQ(m.from_id, annId_);
    EXPECT_EQ(m.msg_tp, 3);
    ids.insert(ChatMessageId(m.context));
  }
  EXPECT_EQ(ids.size(), 50u);

  // Bob's client (this one, in his own folder) logs in: his friend reload brings the fifty.
  ASSERT_TRUE(LogInAs(L"bob", L"pw-bob"));
  const auto storedFromAnn = [&] { return LocalDB::Instance().Started() ? StoredSenders(annId_).size() : 0; };
  EXPECT_TRUE(Within([&] { return storedFromAnn() == 50; }, 60000));
  // and once: a second login fetches nothing twice.
  ASSERT_TRUE(LogInAs(L"bob", L"pw-bob"));
  ASSERT_TRUE(Within([&] { return directory_.Requests(ROOT::GetMessagesT<ROOT::RootData>::kType) >= 2; }, 60000));
  Advance(10000);
  EXPECT_EQ(storedFromAnn(), 50u);
}

class DeliveryFailure : public StoredForLater {
 protected:
  // Bob shown online to ann: what she sends goes live first.
  HWND OpenChatWithBobOnline() {
    DB::tFriend row;
    row.friend_id = bobId_;
    if (!Within([&] { return LocalDB::Instance().Find(row); }, 30000)) return nullptr;
    row.online = true;
    LocalDB::Instance().Update(row);
    return OpenChatWithBob();
  }
  element ResendButton(HWND chat) {
    return element::root_element(ControlWindow(chat)).find_first("[id='BTN_RESEND']");
  }
};

TEST_F(DeliveryFailure, AChatTheServerNeverConfirmsIsKeptForLaterOnceTheTransportGivesUp) {
  ASSERT_TRUE(LogInThenStopTheClock());
  HWND chat = OpenChatWithBobOnline();
  ASSERT_TRUE(chat);
  messenger_->SetDropAll(true);
  View(chat).ChatCtrl().SendText(L"anybody there?");
  Advance(29000);
  EXPECT_EQ(DeliveryOfOwn(chat), std::vector<std::wstring>{L""}) << "still being sent";
  EXPECT_EQ(KeptFor(bobId_), 0u);
  ASSERT_TRUE(Within([&] { return KeptFor(bobId_) == 1; }, 10000));
  EXPECT_TRUE(Within([&] { return DeliveryOfOwn(chat) == std::vector<std::wstring>{L"stored"}; }, 1000));
}

TEST_F(DeliveryFailure, OneTheDirectoryCannotKeepEitherOffersToBeSentAgain) {
  ASSERT_TRUE(LogInThenStopTheClock());
  HWND chat = OpenChatWithBobOnline();
  ASSERT_TRUE(chat);
  StartBob();
  messenger_->SetDropAll(true);
  directory_.Handle(ROOT::StoreMessagesT<ROOT::RootData>::kType, [](ROOT::RootData&) { return false; });
  View(chat).ChatCtrl().SendText(L"not now");
  ASSERT_TRUE(Within([&] { return DeliveryOfOwn(chat) == std::vector<std::wstring>{L"failed"}; }, 40000));
  element resend = ResendButton(chat);
  ASSERT_TRUE(resend);
  EXPECT_EQ(resend.text(), GetLanguageTable().GetText(L"BTN_RESEND"));

  // The server is back: sent again by the button, the same message reaches bob.
  messenger_->SetDropAll(false);
  resend.send_event(BUTTON_CLICK, 0, resend);
  ASSERT_TRUE(Within([&] { return !bob_->EventsOf<MSGR::ChatMessageT<MSGR::MsgrData>>().empty(); }, 20000));
  EXPECT_EQ(bob_->EventsOf<MSGR::ChatMessageT<MSGR::MsgrData>>()[0]->body.find(L"not now") != std::wstring::npos, true);
  EXPECT_EQ(DeliveryOfOwn(chat), std::vector<std::wstring>{L""});
  EXPECT_FALSE(ResendButton(chat));
}

// Twenty in a hundred datagrams lost each way between ann and the server; bob is near it.
class ReliableForwardingOverLoss : public DeliveryRoad {
 protected:
  void SetUp() override {
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    path_ = std::make_unique<TestServers::LossyPath>(messenger_->UdpAddress(), 0, 20240611);
    directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(path_->Address().ToString()), messenger_->Id());
  }
  void TearDown() override {
    DeliveryRoad::TearDown();
    path_.reset();
  }
  std::unique_ptr<TestServers::LossyPath> path_;
};

TEST_F(ReliableForwardingOverLoss, TwoHundredChatsEachArriveOnceOrAreKeptForLaterAndShownSo) {
  ASSERT_TRUE(LogInThenStopTheClock());
  StartBob();
  DB::tFriend row;
  row.friend_id = bobId_;
  ASSERT_TRUE(Within([&] { return LocalDB::Instance().Find(row); }, 30000));
  row.online = true;
  LocalDB::Instance().Update(row);
  HWND chat = OpenChatWithBob();
  ASSERT_TRUE(chat);
  path_->SetLoss(20);
  std::vector<std::wstring> sent;
  for (int i = 0; i < 200; ++i) {
    View(chat).ChatCtrl().SendText(L"chat " + std::to_wstring(i));
    ASSERT_TRUE(Advance(500));
  }
  // Every send settled: confirmed by the server, or given up after its third transmission and
  // kept.
  ASSERT_TRUE(Advance(45000));
  EXPECT_EQ(messenger_->Unacknowledged(), 0u);

  std::multiset<std::wstring> live;
  for (const auto& c : bob_->EventsOf<MSGR::ChatMessageT<MSGR::MsgrData>>()) live.insert(ChatMessageId(c->body));
  std::set<std::wstring> kept;
  for (const auto& m : directory_.Messages()) kept.insert(ChatMessageId(m.context));
  const std::vector<Item> items = Items(chat);
  size_t shownStored = 0, delivered = 0;
  for (const Item& item : items) {
    if (!item.own) continue;
    shownStored += item.delivery == L"stored" ? 1 : 0;
    EXPECT_NE(item.delivery, L"failed");
  }
  for (const std::wstring& id : std::set<std::wstring>(live.begin(), live.end())) {
    EXPECT_EQ(live.count(id), 1u) << "arrived twice";
    ++delivered;
  }
  std::set<std::wstring> all(live.begin(), live.end());
  all.insert(kept.begin(), kept.end());
  EXPECT_EQ(all.size(), 200u) << delivered << " delivered, " << kept.size() << " kept";
  EXPECT_EQ(shownStored, kept.size());
  EXPECT_GT(path_->Dropped(), 100u);

}

}  // namespace
}  // namespace ChatTest
