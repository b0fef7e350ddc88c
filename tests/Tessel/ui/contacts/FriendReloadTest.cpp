// The friend reload against the directory test server: the requests it makes, what reaches the
// local database and the friend tree, and its delay and cancellation on the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "PanelFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tMessage.h"
#include "Common/OleDate.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/core/events/UiEvents.h"
#include "support/TestSupport.h"

namespace PanelTest {
namespace {

using ContactsTest::kAnn;
using ContactsTest::kLin;

const int kGetFriends = 7413, kCounts = 7434, kMessages = 7430;

class FriendReload : public PanelFixture {
 protected:
  // A chat message from Ann to the user, at the directory.
  void AddMessageFromAnn(double when) {
    ROOT::MessageT<SmartData::IData> m;
    m.msg_tp = 3;
    m.from_id = kAnn;
    m.to_id = kLin;
    m.context = L"<text id=\"m1\" from=\"Ann\"><![CDATA[hi]]></text>";
    m.msg_time = when;
    directory_.AddMessage(m);
  }
  // Runs the manager's reload at once and waits for its final event.
  void ReloadNow() {
    const size_t before = frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size();
    MsgrMgr::Instance()->StartReloadFriends(0);
    // The requests wait for their replies on the manual clock, which moves on meanwhile.
    ASSERT_TRUE(CoreTest::PumpUntil([&] {
      clock_.Advance(20);
      return frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size() > before;
    }));
  }
  template <class Request>
  Request Sent() {
    Request sent;
    const std::vector<uint8_t> raw = directory_.LastRequest(Request::kType);
    EXPECT_TRUE(ROOT::LoadData(sent, raw.data(), raw.size()));
    return sent;
  }
  static double Now() { return LocalTimeToOleDate(static_cast<__time64_t>(std::time(nullptr))); }
};

TEST_F(FriendReload, FriendsCountsAndMessagesAreStoredAndTheTreeRedraws) {
  directory_.AddFriend(kLin, kAnn, L"Annie", L"Work");
  AddMessageFromAnn(Now());
  // The main window's own reload ended before the test (ContactsCore): count from there.
  const int friendsBefore = directory_.Requests(kGetFriends), countsBefore = directory_.Requests(kCounts),
            messagesBefore = directory_.Requests(kMessages);
  const size_t redrawsBefore = frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size();
  OpenPanel();
  EXPECT_TRUE(RowIds(Tree(Friends())).empty());
  for (int i = 0; i < 2; ++i) Tick();
  EXPECT_EQ(directory_.Requests(kGetFriends), friendsBefore);  // the tree asks for it three seconds after its page
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    clock_.Advance(20);
    return Tree(Friends()).find_first("option[member_id='%d']", kAnn).is_valid();
  }));
  const htmlayout::dom::element row = Tree(Friends()).find_first("option[member_id='%d']", kAnn);
  EXPECT_EQ(row.parent().attribute("cataname"), L"Work");
  EXPECT_EQ(row.find_first(".number").text(), L"1");
  EXPECT_EQ(directory_.Requests(kCounts), countsBefore + 1);
  EXPECT_EQ(directory_.Requests(kMessages), messagesBefore + 1);
  ASSERT_TRUE(CoreTest::PumpUntil(
      [&] { return frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size() == redrawsBefore + 1; }));
  EXPECT_EQ(CommonMgr::Instance()->funcDB_GetMessages(kAnn, 3).size(), 1u);
}

TEST_F(FriendReload, AFailedRequestEndsTheChainAndTheTreeIsStillToldToRedraw) {
  const struct {
    const char* name;
    bool friendAtServer;
    std::vector<TestServers::Fault::Kind> faults;  // the server's answers to the requests in turn
    int counts, messages;
    bool stored;
  } cases[] = {
      {"no friends", false, {}, 0, 1, false},
      {"friend list fails", true, {TestServers::Fault::kClose}, 0, 0, false},
      {"counts fail", true, {TestServers::Fault::kNone, TestServers::Fault::kClose}, 1, 0, true},
  };
  int run = 0;  // the server's friends add up from case to case
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TestServers::Fault> faults;
    for (auto kind : c.faults) {
      TestServers::Fault f;
      f.kind = kind;
      faults.push_back(f);
    }
    directory_.QueueFaults(faults);
    if (c.friendAtServer) directory_.AddFriend(kLin, kAnn + run, L"");
    const int countsBefore = directory_.Requests(kCounts), messagesBefore = directory_.Requests(kMessages);
    ReloadNow();
    EXPECT_EQ(directory_.Requests(kCounts) - countsBefore, c.counts);
    EXPECT_EQ(directory_.Requests(kMessages) - messagesBefore, c.messages);
    DB::tFriend stored;
    stored.friend_id = kAnn + run;
    EXPECT_EQ(LocalDB::Instance().Find(stored), c.stored);
    ++run;
  }
}

TEST_F(FriendReload, SinceIsZeroWithoutMessagesAndTheNewestStoredOtherwise) {
  directory_.AddFriend(kLin, kAnn, L"");
  ReloadNow();
  EXPECT_EQ(Sent<ROOT::GetFriendMessagesCountT<ROOT::RootData>>().since, 0);
  const auto messages = Sent<ROOT::GetMessagesT<ROOT::RootData>>();
  EXPECT_EQ(messages.since, 0);
  EXPECT_EQ(messages.id1, 0);
  EXPECT_EQ(messages.id2, kLin);
  EXPECT_EQ(messages.tp, 5);
  const __time64_t when = 1700000000;
  CommonMgr::Instance()->funcDB_SaveMessage(kAnn, 3, kAnn, L"Ann", kLin, L"Lin", when, L"<text>hi</text>", true);
  ReloadNow();
  EXPECT_DOUBLE_EQ(Sent<ROOT::GetFriendMessagesCountT<ROOT::RootData>>().since, LocalTimeToOleDate(when));
  EXPECT_DOUBLE_EQ(Sent<ROOT::GetMessagesT<ROOT::RootData>>().since, LocalTimeToOleDate(when));
}

TEST_F(FriendReload, ATreeGoneBeforeItsDelayEndsCancelsItsReload) {
  directory_.AddFriend(kLin, kAnn, L"");
  const int friendsBefore = directory_.Requests(kGetFriends);
  OpenPanel();
  Tick();
  // The tree waits for its cancelled reload to be let go, which the engine's timer does.
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done) {
      clock_.Advance(20);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  host_.reset();
  done = true;
  ticker.join();
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(directory_.Requests(kGetFriends), friendsBefore);
}

class UiThreadBounds : public FriendReload {
 protected:
  size_t Redraws() { return frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size(); }
};

// The friend tree goes at once while a reload of its own hangs on a directory that never
// answers; the reload ends later by itself and still has the tree redrawn from the database.
TEST_F(UiThreadBounds, TheFriendTreeEndsWhileItsReloadHangs) {
  directory_.AddFriend(kLin, kAnn, L"");
  // Every earlier reload is over before this one starts, so it is the only request in flight:
  // the main window's and then the panel's (the friend tree's 3 s and the group tree's 11 s after
  // their pages). The friends' chain ends with the messages, the groups' (there are none) with
  // the groups.
  const int groups = 7505;
  const size_t start = Redraws();
  OpenPanel();
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    Tick();
    return directory_.Requests(kMessages) >= 2 && directory_.Requests(groups) >= 2;
  }));
  // On a busy machine a reply may still be on its way: the fault below must meet the test's own
  // request, so wait until the directory and the tree have been still a while.
  size_t redraws = Redraws();
  for (int still = 0, requests = directory_.Requests(), ticks = 0; still < 3 || redraws <= start; ++ticks) {
    ASSERT_LT(ticks, 60) << "the panel's reloads never settled";
    Tick();
    const bool moved = directory_.Requests() != requests || Redraws() != redraws;
    still = moved ? 0 : still + 1;
    requests = directory_.Requests();
    redraws = Redraws();
  }
  const int friendsBefore = directory_.Requests(kGetFriends);
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kSilent}});
  Friends().StartOwnedReload(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    CoreTest::Pump();
    return directory_.Requests(kGetFriends) > friendsBefore;
  }));
  host_.reset();
  // The clock stood still all along: the request is still hung now that the tree is gone.
  EXPECT_EQ(Redraws(), redraws);
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    clock_.Advance(500);
    return Redraws() > redraws;
  }));
}

}  // namespace
}  // namespace PanelTest
