#include <gtest/gtest.h>

#include <string>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/SystemSettings.h"
#include "SettingsPageFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/ui/main/ProfilePage.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class Card : public CProfilePage {
 public:
  static Card* last;
  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CProfilePage::Init(id, param, panel);
  }
};
Card* Card::last = nullptr;
typedef htmlayout::CHTMLFrameT<Card, CProfileFramePolicy> CardFrame;

class ProfilePage : public SettingsPageTest::Fixture {
 protected:
  void SetUp() override {
    RECT area{0, 0, 1920, 1040};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
    Fixture::SetUp();
    GetAppConfig()->SetString(L"im", L"user_profile", L"http://127.0.0.1:9/me?uid=%uid%&mail=%email%");
    GetAppConfig()->SetString(L"im", L"friend_profile", L"http://127.0.0.1:9/friend?uid=%uid%&mail=%email%");
  }

  HWND Open(int user, int scope = 0) { return CardFrame::OpenFrame(nullptr, user, scope, nullptr, SW_SHOW); }
  static std::wstring TextOf(HWND frame, const char* id) { return Find(frame, id).text(); }
  static std::wstring BrowserAddress() {
    wchar_t text[512] = {};
    GetWindowTextW(Card::last->Browser().m_hWnd, text, 512);
    return text;
  }
  void StoreFriend(int id, const wchar_t* nickname, const wchar_t* fullname, const wchar_t* email) {
    DB::tFriend row;
    row.friend_id = id;
    row.nickname = nickname;
    row.fullname = fullname;
    row.email = email;
    row.personmsg = L"on holiday";
    LocalDB::Instance().Insert(row);
  }
};

TEST_F(ProfilePage, TheOwnCardAndAFriendsShowTheirProfileAddressAndCaption) {
  StoreFriend(bobId_, L"", L"Bob Example", L"bob@example.org");
  const struct {
    int user;
    const wchar_t* caption;
    std::wstring address;
    std::wstring name;
  } cases[] = {
      {annId_, L"CAPTION_USERINF",
       L"http://127.0.0.1:9/me?uid=" + std::to_wstring(annId_) + L"&mail=" + core_->GetEmail(), core_->GetFullname()},
      {bobId_, L"CAPTION_FRIENDINF", L"http://127.0.0.1:9/friend?uid=" + std::to_wstring(bobId_) + L"&mail=bob%40example%2eorg",
       L"Bob Example"},
  };
  for (const auto& c : cases) {
    HWND frame = Open(c.user);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Card::last->GetCaption(), Text(c.caption));
    EXPECT_EQ(Root(frame).find_first(".caption .title").text(), Text(c.caption));
    ASSERT_TRUE(Card::last->Browser().m_hWnd);
    // The browser adds its own tick parameter.
    EXPECT_EQ(BrowserAddress().rfind(c.address + L"&tid=", 0), 0u) << Platform::WideToUtf8(BrowserAddress());
    EXPECT_EQ(TextOf(frame, "TEXT_FULLNAME"), c.name);
    DestroyWindow(frame);
  }
  // Without an address the card stands without a browser.
  GetAppConfig()->SetString(L"im", L"friend_profile", L"");
  HWND frame = Open(bobId_);
  EXPECT_FALSE(Card::last->Browser().m_hWnd);
  EXPECT_EQ(TextOf(frame, "TEXT_PERSONMSG"), L"on holiday");
  DestroyWindow(frame);
}

TEST_F(ProfilePage, ANicknameWinsOverTheFullName) {
  StoreFriend(bobId_, L"Bobby", L"Bob Example", L"");
  HWND frame = Open(bobId_);
  EXPECT_EQ(TextOf(frame, "TEXT_FULLNAME"), L"Bobby");
  EXPECT_EQ(TextOf(frame, "TEXT_PERSONMSG"), L"on holiday");
  DestroyWindow(frame);
}

TEST_F(ProfilePage, AMemberKnownOnlyThroughAGroupIsFoundInThatScope) {
  for (int group : {9, 12}) {
    DB::tGroupMember member;
    member.group_id = group;
    member.user_id = 77;
    member.showname = group == 9 ? L"Gina in nine" : L"Gina in twelve";
    member.fullname = L"Gina Member";
    member.personmsg = L"teaching";
    LocalDB::Instance().Insert(member);
  }
  HWND frame = Open(77, 9);
  ASSERT_TRUE(frame);
  EXPECT_EQ(TextOf(frame, "TEXT_FULLNAME"), L"Gina in nine");
  EXPECT_EQ(TextOf(frame, "TEXT_PERSONMSG"), L"teaching");
  EXPECT_EQ(core_->QueryFrame(FrameKind::kProfile, 77, 0, nullptr), frame);
  EXPECT_EQ(core_->QueryFrame(FrameKind::kProfile, 77, 5, nullptr), nullptr);
  EXPECT_EQ(Open(77, 9), frame);
  // Opened from another group, the same member is a card of its own.
  HWND other = Open(77, 12);
  EXPECT_NE(other, frame);
  EXPECT_EQ(TextOf(other, "TEXT_FULLNAME"), L"Gina in twelve");
  DestroyWindow(other);
  DestroyWindow(frame);

  // Nobody the database knows: the page's own texts stay, the browser still comes.
  frame = Open(4242);
  ASSERT_TRUE(frame);
  EXPECT_EQ(TextOf(frame, "TEXT_FULLNAME"), L"");
  EXPECT_TRUE(Card::last->Browser().m_hWnd);
  DestroyWindow(frame);
}

TEST_F(ProfilePage, ClosingTheOwnCardFetchesTheOwnProfileOnceAndAFriendsNothing) {
  StoreFriend(bobId_, L"", L"Bob Example", L"");
  const struct {
    int user;
    int requests;
  } cases[] = {{annId_, 1}, {bobId_, 0}};
  for (const auto& c : cases) {
    HWND frame = Open(c.user);
    ASSERT_TRUE(frame);
    const int before = directory_.Requests(ROOT::GetUser3T<ROOT::RootData>::kType);
    Command(frame, "BTN_CLOSE", HTMLCMD_BUTTON_CLICK);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame); }));
    // The fetch runs on an engine worker after the card has gone.
    CoreTest::PumpUntil([&] { return directory_.Requests(ROOT::GetUser3T<ROOT::RootData>::kType) - before >= c.requests; });
    CoreTest::Pump();
    EXPECT_EQ(directory_.Requests(ROOT::GetUser3T<ROOT::RootData>::kType) - before, c.requests) << c.user;
  }
}

TEST_F(ProfilePage, CardsCascadeFromTheWorkAreasCorner) {
  HWND first = Open(annId_);
  HWND second = Open(bobId_);
  ASSERT_TRUE(first && second);
  RECT a{}, b{};
  GetWindowRect(first, &a);
  GetWindowRect(second, &b);
  EXPECT_EQ(a.left, 60);
  EXPECT_EQ(a.top, 60);
  EXPECT_EQ(a.right - a.left, 480);
  EXPECT_EQ(a.bottom - a.top, 600);
  EXPECT_EQ(b.left, 90);
  EXPECT_EQ(b.top, 90);
  DestroyWindow(second);
  DestroyWindow(first);
}

TEST_F(ProfilePage, TheStoredAvatarFileIsShownElseTheDefaultPicture) {
  const std::wstring picture = GetUserDataFolder(bobId_, L"Avatar") + L"bob.png";
  CreateFolderPath(GetUserDataFolder(bobId_, L"Avatar").c_str());
  TestEnv::WriteFile(Platform::WideToUtf8(picture), "\x89PNG\r\n");
  StoreFriend(bobId_, L"", L"Bob Example", L"");
  DB::tFriendPhoto photo;
  photo.friend_id = bobId_;
  photo.path = picture;
  LocalDB::Instance().Insert(photo);
  const struct {
    int user;
    std::wstring image;
  } cases[] = {{bobId_, L"url(\"file://" + picture + L"\")"}, {annId_, L"url(user_logo.png)"}};
  for (const auto& c : cases) {
    HWND frame = Open(c.user);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Find(frame, "CTRL_AVATAR").get_style_attribute("background-image"), c.image);
    DestroyWindow(frame);
  }
}

TEST_F(ProfilePage, OnlyTheWindowButtonsAvatarAndProfileKeepTheirPresses) {
  HWND frame = Open(annId_);
  ASSERT_TRUE(frame);
  const struct {
    const char* id;
    bool drags;
  } cases[] = {{"BTN_CLOSE", false}, {"CTRL_AVATAR", false}, {"CTRL_PROFILE", false}, {"TEXT_FULLNAME", true}};
  for (const auto& c : cases) {
    RECT box = Find(frame, c.id).get_location();
    POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(View(frame), &centre);
    EXPECT_EQ(Card::last->HitTest(centre.x, centre.y) == HTCAPTION, c.drags) << c.id;
  }
  DestroyWindow(frame);
}

}  // namespace
