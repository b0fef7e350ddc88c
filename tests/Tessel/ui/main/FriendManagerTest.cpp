#include <string>
#include <vector>

#include "PeoplePagesFixture.h"
#include "Platform/kernel/OleAuto.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/ui/main/CfgFriendMgr.h"

namespace PeopleTest {
namespace {

typedef ROOT::RemoveFriendT<ROOT::RootData> RemoveFriend;

double Day(WORD year, WORD month, WORD day) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  DATE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date + 0.5;
}

class FriendManagerPage : public PeoplePages {
 protected:
  HWND OpenManager() {
    return Open([] { return CCfgFriendMgrFrame::OpenFrame(nullptr, kLin, 0, nullptr, SW_SHOW); },
                "[id='CTRL_FRIENDLIST']");
  }
  NVListCtrl& List(HWND frame) { return ViewOf<CCfgFriendMgr>(frame).List(); }
  void Announce(HWND frame, int friendId) {
    UI::FriendInfoChangedT<UI::UiData> changed;
    changed.friend_id = friendId;
    int answer = 0;
    core_->PerformData(frame, &changed, &answer);
    EXPECT_EQ(answer, 0);  // the other windows see it too
  }
  // Stores `count` friends of the local database only, ids from 1000.
  void StoreLocalFriends(int count) {
    for (int i = 0; i < count; ++i) {
      DB::tFriend row;
      row.friend_id = 1000 + i;
      row.email = L"f" + std::to_wstring(i);
      row.fullname = L"Friend " + std::to_wstring(i);
      LocalDB::Instance().Insert(row);
    }
  }
  void SetOnline(int id, bool online) {
    DB::tFriend row;
    row.friend_id = id;
    ASSERT_TRUE(LocalDB::Instance().Find(row));
    row.online = online;
    LocalDB::Instance().Update(row);
  }
};

// Rows are "name(e-mail)" with the presence icon and the login date; the mobile group (icons 18
// on) first, then by icon.
TEST_F(FriendManagerPage, RowsShowNameMailIconAndDateInTheListOrder) {
  StoreFriend(kAnn, true, 1, 0, Day(2026, 3, 9));
  StoreFriend(kBob, false, 0, 0, 0);
  StoreFriend(kCid, true, 0, 2, Day(2025, 12, 24));
  HWND frame = OpenManager();
  ASSERT_TRUE(frame);
  NVListCtrl& list = List(frame);
  ASSERT_EQ(Ids(list), (std::vector<int>{kCid, kAnn, kBob}));
  const struct {
    const wchar_t* text;
    int image;
    const wchar_t* date;
  } rows[] = {
      {L"Cid Moe(cid)", 18, L"2025-12-24"},
      {L"Ann Lee(ann)", 1, L"2026-03-09"},
      {L"Bob Ray(bob)", 3, L"---"},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CellText(list, i, 0), rows[i].text);
    EXPECT_EQ(Image(list, i), rows[i].image);
    EXPECT_EQ(CellText(list, i, 1), rows[i].date);
  }
}

TEST_F(FriendManagerPage, AChangeOfOneFriendRewritesItsRowInPlaceAndOfNoneReloadsAndSorts) {
  StoreFriend(kAnn, true, 0, 0, 0);
  StoreFriend(kBob, false, 0, 0, 0);
  HWND frame = OpenManager();
  ASSERT_TRUE(frame);
  NVListCtrl& list = List(frame);
  ASSERT_EQ(Ids(list), (std::vector<int>{kAnn, kBob}));
  SetOnline(kAnn, false);
  SetOnline(kBob, true);
  Announce(frame, kBob);
  EXPECT_EQ(Ids(list), (std::vector<int>{kAnn, kBob}));
  EXPECT_EQ(Image(list, 0), 0);  // Ann's row was not read again
  EXPECT_EQ(Image(list, 1), 0);
  Announce(frame, 0);
  EXPECT_EQ(Ids(list), (std::vector<int>{kBob, kAnn}));
  EXPECT_EQ(Image(list, 1), 3);
}

// At most 50 are removed at a time: 51 are refused with the limit named, 50 are asked about.
TEST_F(FriendManagerPage, FiftyOneSelectedAreRefusedAndFiftyAsked) {
  StoreLocalFriends(51);
  HWND frame = OpenManager();
  ASSERT_TRUE(frame);
  NVListCtrl& list = List(frame);
  std::vector<int> ids = Ids(list);
  ASSERT_EQ(ids.size(), 51u);
  const struct {
    size_t selected;
    const wchar_t* text;
    UINT buttons;
  } cases[] = {
      {51, L"Select at most 50 at a time.", MB_OK},
      {50, L"Remove the selected friends?", MB_OKCANCEL},
  };
  for (const auto& c : cases) {
    Select(list, std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(c.selected)));
    boxes_.clear();
    answers_ = {IDCANCEL};
    Click(frame, "#BTN_DEL");
    ASSERT_EQ(boxes_.size(), 1u) << c.selected;
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].flags & 0xF, c.buttons);
    EXPECT_EQ(Ids(list).size(), 51u);
  }
  EXPECT_EQ(directory_.Requests(RemoveFriend::kType), 0);
}

// Each removal reloads the list before the next request: the three are still the three removed.
TEST_F(FriendManagerPage, ThreeSelectedAndConfirmedAreRemovedAtTheDirectory) {
  for (int id : {kAnn, kBob, kCid}) StoreFriend(id, true, 0, 0, 0);
  StoreLocalFriends(2);
  HWND frame = OpenManager();
  ASSERT_TRUE(frame);
  NVListCtrl& list = List(frame);
  Select(list, {kAnn, kBob, kCid});
  Click(frame, "#BTN_DEL");
  EXPECT_EQ(directory_.Requests(RemoveFriend::kType), 3);
  EXPECT_TRUE(directory_.Friends(kLin).empty());
  EXPECT_EQ(Ids(list), (std::vector<int>{1000, 1001}));
}

TEST_F(FriendManagerPage, StartChatOpensTheChatOfTheMailAndAnEmptyMailDoesNothing) {
  StoreFriend(kAnn, true, 0, 0, 0);
  HWND frame = OpenManager();
  ASSERT_TRUE(frame);
  const int requests = directory_.Requests();
  Click(frame, "#BTN_ADD");
  EXPECT_EQ(directory_.Requests(), requests);
  EXPECT_FALSE(core_->QueryFrame(FrameKind::kChat, kAnn, 0, nullptr));
  SetValue(frame, "CTRL_INVITEEMAIL", L"ann");
  Click(frame, "#BTN_ADD");
  EXPECT_TRUE(core_->QueryFrame(FrameKind::kChat, kAnn, 0, nullptr));
}

}  // namespace
}  // namespace PeopleTest
