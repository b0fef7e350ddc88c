#include <string>
#include <vector>

#include "PeoplePagesFixture.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/ui/main/SearchView.h"

using htmlayout::dom::element;

namespace PeopleTest {
namespace {

class SearchWindow : public PeoplePages {
 protected:
  HWND OpenSearch(int key = kLin) {
    return Open([key] { return CSearchFrame::OpenFrame(nullptr, key, 0, nullptr, SW_SHOW); }, "[id='CTRL_FRIENDS']");
  }
  void Search(HWND frame, const char* input, const char* button, const std::wstring& key) {
    SetValue(frame, input, key);
    Click(frame, (std::string("#") + button).c_str());
  }
  static std::vector<int> Rows(HWND frame) {
    std::vector<int> ids;
    for (element row : Find(frame, "#CTRL_FRIENDS").find_all("option")) ids.push_back(row.get_attribute_int("member_id"));
    return ids;
  }
  static std::wstring CountLine(HWND frame) { return Find(frame, "#CTRL_SEARCH_FRIENDS_RESULT").text(); }
};

TEST_F(SearchWindow, AnEmptyKeyLeavesThePageUntouched) {
  HWND frame = OpenSearch();
  ASSERT_TRUE(frame);
  Find(frame, "#CTRL_SEARCH_FRIENDS_RESULT").set_text(L"before");
  const int requests = directory_.Requests();
  for (const char* button : {"BTN_FRIEND_SEARCH", "BTN_GROUP_SEARCH"}) Click(frame, (std::string("#") + button).c_str());
  EXPECT_EQ(CountLine(frame), L"before");
  EXPECT_TRUE(Rows(frame).empty());
  EXPECT_EQ(directory_.Requests(), requests);
}

// Both searches list a local friend as a row with an add-friend button, shown as online; an
// e-mail nobody knows then counts 0 and removes that row.
TEST_F(SearchWindow, AFriendIsListedWithTheAddButtonAndAnUnknownMailClearsTheList) {
  StoreFriend(kAnn, false, 0, 0, 0);
  HWND frame = OpenSearch();
  ASSERT_TRUE(frame);
  const struct {
    const char* input;
    const char* button;
  } searches[] = {{"CTRL_FRIEND_KEY", "BTN_FRIEND_SEARCH"}, {"CTRL_GROUP_KEY", "BTN_GROUP_SEARCH"}};
  for (const auto& s : searches) {
    Search(frame, s.input, s.button, L"ann");
    EXPECT_EQ(CountLine(frame), L"Found: 1") << s.button;
    ASSERT_EQ(Rows(frame), std::vector<int>{kAnn}) << s.button;
    element row = Find(frame, "#CTRL_FRIENDS option");
    EXPECT_EQ(row.attribute("online"), L"true");
    EXPECT_EQ(row.attribute("email"), L"ann");
    EXPECT_TRUE(row.find_first(".addfrd[name='addfrd']"));

    Search(frame, s.input, s.button, L"nobody@example.com");
    EXPECT_EQ(CountLine(frame), L"Found: 0") << s.button;
    EXPECT_TRUE(Rows(frame).empty()) << s.button;
  }
}

TEST_F(SearchWindow, TheAddButtonOfAFriendSaysSheIsAFriendAlready) {
  StoreFriend(kAnn, true, 0, 0, 0);
  HWND frame = OpenSearch();
  ASSERT_TRUE(frame);
  Search(frame, "CTRL_FRIEND_KEY", "BTN_FRIEND_SEARCH", L"ann");
  notices_.clear();
  Click(frame, "#CTRL_FRIENDS option .addfrd");
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], L"Ann Lee is already your friend.");
}

// A user only the directory knows is found too: the friend search lists her as a stranger to add.
TEST_F(SearchWindow, AUserOfTheDirectoryIsListedToAdd) {
  HWND frame = OpenSearch();
  ASSERT_TRUE(frame);
  Search(frame, "CTRL_FRIEND_KEY", "BTN_FRIEND_SEARCH", L"bob");
  EXPECT_EQ(Rows(frame), std::vector<int>{kBob});
  EXPECT_EQ(directory_.Requests(ROOT::FindUser3T<ROOT::RootData>::kType), 1);
}

// Frames cascade from 30 pixels in; the series starts again when the next would pass the work
// area (right or bottom compared without the area's own offset). The same key finds the open one.
TEST_F(SearchWindow, WindowsCascadeAndRestartAndASecondOpenReturnsTheOpenOne) {
  RECT area{0, 0, 600, 400};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  const POINT expected[] = {{60, 60}, {90, 90}, {120, 120}, {30, 30}};
  std::vector<HWND> frames;
  for (int i = 0; i < 4; ++i) {
    HWND frame = CSearchFrame::OpenFrame(nullptr, 1000 + i, 0, nullptr, SW_SHOW);
    ASSERT_TRUE(frame);
    RECT rect{};
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, expected[i].x) << i;
    EXPECT_EQ(rect.top, expected[i].y) << i;
    EXPECT_EQ(rect.right - rect.left, 480);
    EXPECT_EQ(rect.bottom - rect.top, 280);
    EXPECT_TRUE(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
    frames.push_back(frame);
  }
  EXPECT_EQ(CSearchFrame::OpenFrame(nullptr, 1001, 0, nullptr, SW_SHOW), frames[1]);
}

}  // namespace
}  // namespace PeopleTest
