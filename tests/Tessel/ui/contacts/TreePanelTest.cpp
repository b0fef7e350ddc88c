// The contact panel with its four trees on a logged-in core: what the trees show from the local
// database, which tree sees which event, and what a row and the menus do.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "PanelFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/chat/HistoryView.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/ui/main/CfgUser.h"
#include "support/TestSupport.h"

namespace PanelTest {
namespace {

using htmlayout::dom::element;
using ContactsTest::kAnn;
using ContactsTest::kBob;
using ContactsTest::kCid;
using ContactsTest::kLin;

void Settings(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Panel.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"im\"/><Section value=\"url\"/><Section value=\"config\"/></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  ASSERT_TRUE(added);
  GetAppConfig()->SetString(section, key, value);
}

UI::FriendInfoChangedT<UI::UiData> FriendChanged(int id) {
  UI::FriendInfoChangedT<UI::UiData> e;
  e.friend_id = id;
  return e;
}

class Trees : public PanelFixture {
 protected:
  void TearDown() override {
    ContactModes::SetNameMode(0);
    ContactModes::SetSortMode(0);
    PanelFixture::TearDown();
  }
  // Two friends, Ann in the default category and Bob in "Work", and Cid in "Home".
  void StoreFriends() {
    Store(Friend(kAnn, L"Ann Lee"));
    Store(Friend(kBob, L"Bob Ray", L"Work"));
    Store(Friend(kCid, L"Cid Moe", L"Home"));
  }
  element Row(htmlayout::CHTMLViewBase& view, int id) { return Tree(view).find_first("option[member_id='%d']", id); }
  std::wstring Body(htmlayout::CHTMLViewBase& view, const char* name) {
    return view.GetRootElement().find_first("body").attribute(name);
  }
  std::vector<std::wstring> Catalogues(htmlayout::CHTMLViewBase& view) {
    std::vector<std::wstring> names;
    for (const element& c : Tree(view).find_all("options")) names.push_back(c.attribute("cataname"));
    return names;
  }
};

using TreePanel = Trees;
using ContactTree = Trees;
using FriendTree = Trees;
using DepartmentTree = Trees;
using RecentContacts = Trees;
using RecentTreeEmpty = Trees;
using FriendCard = Trees;

TEST_F(TreePanel, TheFriendTreeListsTheStoredFriendsAndTheRecentTreeTakesTheFocus) {
  StoreFriends();
  OpenPanel();
  std::vector<int> ids = RowIds(Tree(Friends()));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{kCid, kAnn, kBob}));
  EXPECT_EQ(Body(Friends(), "cnt"), L"3");
  EXPECT_EQ(Row(Friends(), kBob).parent().attribute("cataname"), L"Work");
  EXPECT_EQ(GetFocus(), Recent().m_hWnd);
  EXPECT_EQ(GetDlgCtrlID(Panel().m_hWnd), CMainTabView::kTreesControlId);
}

TEST_F(TreePanel, UiEventsGoToTheTreesInTurnMessengerEventsToNone) {
  OpenPanel();
  StoreFriends();
  StoreDepartment(1, 0, L"Head");
  StoreMember(1, 5, L"eve");
  // Friend changes are for every tree: the organisation, offered last, redraws too.
  auto changed = FriendChanged(0);
  EXPECT_EQ(Offer(changed), 0);
  EXPECT_EQ(RowIds(Tree(Friends())).size(), 3u);
  EXPECT_EQ(RowIds(Tree(Departments())), std::vector<int>{5});
  // A messenger event reaches no tree; a store after it shows only at the next redraw.
  StoreMember(1, 6, L"fay");
  MSGR::ChatMessageT<MSGR::MsgrData> chat;
  LRESULT result = 0;
  EXPECT_FALSE(Panel().ProcessWindowMessage(Panel().m_hWnd, static_cast<UINT>(chat.GetType()),
                                            reinterpret_cast<WPARAM>(&chat), 0, result, 0));
  EXPECT_EQ(Offer(chat), 0);
  EXPECT_EQ(RowIds(Tree(Departments())), std::vector<int>{5});
}

TEST_F(TreePanel, OnlyTheConfiguredClassesTabIsShownWithItsBrowser) {
  Settings(L"im", L"user_course", L"http://127.0.0.1:9/course?uid=%uid%");
  Settings(L"im", L"user_recommends", L"");
  OpenPanel();
  EXPECT_EQ(ById(Panel(), "TAB_MYCLASSES").get_style_attribute("display"), L"block");
  EXPECT_EQ(ById(Panel(), "TAB_RECOMMENDS").get_style_attribute("display"), L"none");
  EXPECT_NE(Panel().Classes().m_hWnd, nullptr);
  EXPECT_EQ(Panel().Recommends().m_hWnd, nullptr);
  Settings(L"im", L"user_course", L"");
}

TEST_F(ContactTree, TheReloadEventStopsAtTheFriendTreeAndTheOrganisationTakesItsOwn) {
  OpenPanel();
  StoreFriends();
  StoreDepartment(1, 0, L"Head");
  StoreMember(1, 5, L"eve");
  UI::ReloadFriendsT<UI::UiData> reloaded;
  EXPECT_EQ(Offer(reloaded), 1);
  EXPECT_EQ(RowIds(Tree(Friends())).size(), 3u);
  EXPECT_TRUE(RowIds(Tree(Departments())).empty());  // it never saw the event
  // The organisation's own redraw passes the three trees before it and is taken there.
  CoreTest::TestRecord rebuild(CHTDepartmentTreeCtrl::kMsgRebuild);
  int32_t handled = 0;
  LRESULT result = 0;
  EXPECT_TRUE(Panel().ProcessWindowMessage(Panel().m_hWnd, CHTDepartmentTreeCtrl::kMsgRebuild,
                                           reinterpret_cast<WPARAM>(&rebuild), reinterpret_cast<LPARAM>(&handled),
                                           result, 0));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(RowIds(Tree(Departments())), std::vector<int>{5});
}

TEST_F(ContactTree, ARowOpensOrRaisesItsChatAndTheOwnRowTheOwnInformation) {
  Settings(L"im", L"user_info", L"http://127.0.0.1:9/info");
  StoreFriends();
  Store(Friend(kLin, L"Lin Wu"));
  OpenPanel();
  Check(Row(Friends(), kAnn));
  EXPECT_EQ(Friends().OnSelectStateChanged(nullptr, nullptr), 1);
  HWND chat = core_->QueryFrame(CChatView::kFrameKind, kAnn, 0, nullptr);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Friends().OnSelectStateChanged(nullptr, nullptr), 1);
  EXPECT_EQ(core_->QueryFrame(CChatView::kFrameKind, kAnn, 0, nullptr), chat);
  element(Row(Friends(), kAnn)).set_state(0, STATE_CHECKED, false);
  Check(Row(Friends(), kLin));
  EXPECT_EQ(Friends().OnSelectStateChanged(nullptr, nullptr), 0);
  EXPECT_EQ(core_->QueryFrame(CChatView::kFrameKind, kLin, 0, nullptr), nullptr);
  EXPECT_NE(core_->QueryFrame(CCfgUser::kFrameKind, kLin, 0, nullptr), nullptr);
  Settings(L"im", L"user_info", L"");
}

TEST_F(ContactTree, ANameModeRedrawsTheTreeThatSetItOnly) {
  DB::tFriend ann = Friend(kAnn, L"Ann Lee");
  ann.nickname = L"annie";
  Store(ann);
  StoreDepartment(1, 0, L"Head");
  StoreMember(1, 5, L"eve");
  OpenPanel();
  Departments().Rebuild(nullptr);
  auto name = [&](htmlayout::CHTMLViewBase& view, int id) { return Row(view, id).find_first(".user_name").text(); };
  EXPECT_EQ(name(Friends(), kAnn), L"Ann Lee");
  Departments().OnMenuItemClick(nullptr, ById(Departments(), "MENUITEM_NAME_3"));
  EXPECT_EQ(ContactModes::GetNameMode(), 3);
  EXPECT_EQ(name(Departments(), 5), L"eve(Full eve)");
  EXPECT_EQ(name(Friends(), kAnn), L"Ann Lee");
  Friends().Rebuild(nullptr);
  EXPECT_EQ(name(Friends(), kAnn), L"annie(Ann Lee)");
  // The popup shows the mode checked; a number no item has checks none.
  element popup = ById(Departments(), "m-name");
  Command(Departments(), HTMLCMD_POPUP_REQUEST, popup);
  EXPECT_TRUE(ById(Departments(), "MENUITEM_NAME_3").get_state(STATE_CHECKED));
  EXPECT_FALSE(ById(Departments(), "MENUITEM_NAME_1").get_state(STATE_CHECKED));
}

TEST_F(FriendTree, TheFilterIsCaseSensitiveAndKeepsTheCountAndTheCategories) {
  StoreFriends();
  OpenPanel();
  ById(Friends(), "TEXT_FILTER").set_value(json::value(L"Lee"));
  Friends().OnEditValueChanged(ById(Friends(), "TEXT_FILTER"), FALSE);
  EXPECT_EQ(RowIds(Tree(Friends())), std::vector<int>{kAnn});
  Friends().Rebuild(L"lee");
  EXPECT_TRUE(RowIds(Tree(Friends())).empty());
  EXPECT_EQ(Body(Friends(), "cnt"), L"3");
  std::vector<std::wstring> catas = Catalogues(Friends());
  std::sort(catas.begin(), catas.end());
  EXPECT_EQ(catas, (std::vector<std::wstring>{L"", L"Home", L"Work"}));
  // Clearing brings everyone back.
  Command(Friends(), HTMLCMD_BUTTON_CLICK, ById(Friends(), "BTN_CLEAR"));
  EXPECT_EQ(RowIds(Tree(Friends())).size(), 3u);
}

TEST_F(FriendTree, ACategoryThatLostItsLastFriendStaysAndMoveToLeavesOutTheOwn) {
  StoreFriends();
  OpenPanel();
  DB::tFriend bob = Friend(kBob, L"Bob Ray");
  LocalDB::Instance().Update(bob);  // Bob leaves "Work" for the default category
  auto changed = FriendChanged(0);
  EXPECT_EQ(Offer(changed), 0);
  element work = Tree(Friends()).find_first("options[cataname='Work']");
  ASSERT_TRUE(work.is_valid());
  EXPECT_TRUE(RowIds(work).empty());
  EXPECT_EQ(work.find_first("caption").text(), L"Work (0)");

  Check(Row(Friends(), kCid));
  element menu = ById(Friends(), "m-moveto");
  Command(Friends(), HTMLCMD_POPUP_REQUEST, menu);
  std::vector<std::wstring> offered;
  for (const element& item : menu.find_all("li")) offered.push_back(item.text());
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"My friends", L"Work"}));
}

TEST_F(FriendTree, AChangedFriendUpdatesItsRowAndAnUnknownOneChangesNothing) {
  StoreFriends();
  OpenPanel();
  DB::tFriend ann = Friend(kAnn, L"Ann Moe");
  ann.online = true;
  ann.msg_cnt = 3;
  LocalDB::Instance().Update(ann);
  auto changed = FriendChanged(kAnn);
  EXPECT_EQ(Offer(changed), 0);
  element row = Row(Friends(), kAnn);
  EXPECT_EQ(row.find_first(".user_name").text(), L"Ann Moe");
  EXPECT_EQ(row.find_first(".number").text(), L"3");
  EXPECT_EQ(row.parent().find_first("caption").text(), L"My friends (1/1)");
  const std::string before = Tree(Friends()).get_html();
  auto unknown = FriendChanged(4242);
  EXPECT_EQ(Offer(unknown), 0);
  EXPECT_EQ(Tree(Friends()).get_html(), before);
}

TEST_F(DepartmentTree, APersonInNestedAndSiblingDepartmentsAndCountsInEveryAncestor) {
  StoreDepartment(1, 0, L"Head");
  StoreDepartment(11, 1, L"Team");
  StoreDepartment(2, 0, L"Lab");
  StoreMember(1, 5, L"eve");
  StoreMember(11, 5, L"eve");
  StoreMember(2, 5, L"eve");
  StoreMember(11, 6, L"fay", true);
  OpenPanel();
  Departments().Rebuild(nullptr);
  element head = Tree(Departments()).find_first("options[cataname='Head']");
  element team = head.find_first("options[cataname='Team']");
  element lab = Tree(Departments()).find_first("options[cataname='Lab']");
  ASSERT_TRUE(team.is_valid() && lab.is_valid());
  EXPECT_EQ(Tree(Departments()).find_all("option[member_id='5']").size(), 2u);
  EXPECT_EQ(Row(Departments(), 5).parent(), head);  // moved out of the sub-department
  EXPECT_EQ(RowIds(team), std::vector<int>{6});
  EXPECT_EQ(RowIds(lab), std::vector<int>{5});
  EXPECT_EQ(head.find_first("caption").text(), L"Head (1/2)");
  EXPECT_EQ(team.find_first("caption").text(), L"Team (1/1)");
  EXPECT_EQ(lab.find_first("caption").text(), L"Lab (1)");

  // A change reaches both rows of the person; one nobody holds leaves the rows as they are.
  DB::tDepartmentMember eve;
  eve.department_id = 1;
  eve.user_id = 5;
  ASSERT_TRUE(LocalDB::Instance().Find(eve));
  eve.fullname = L"Eve Ng";
  LocalDB::Instance().Update(eve);
  ContactModes::SetNameMode(2);
  auto changed = FriendChanged(5);
  EXPECT_EQ(Offer(changed), 0);
  for (const element& row : Tree(Departments()).find_all("option[member_id='5']")) {
    EXPECT_EQ(row.find_first(".user_name").text(), L"Eve Ng");
  }
  const std::string before = Tree(Departments()).get_html();
  auto nobody = FriendChanged(4242);
  Offer(nobody);
  EXPECT_EQ(Tree(Departments()).get_html(), before);
}

TEST_F(DepartmentTree, ADepartmentReadAsItsOwnAncestorEndsTheDescent) {
  StoreDepartment(0, 0, L"Zero");
  StoreDepartment(3, 0, L"Solo");
  StoreMember(3, 7, L"gus");
  OpenPanel();
  EXPECT_TRUE(Departments().Rebuild(nullptr));
  EXPECT_EQ(Catalogues(Departments()), std::vector<std::wstring>{L"Solo"});
  EXPECT_EQ(RowIds(Tree(Departments())), std::vector<int>{7});
}

TEST_F(DepartmentTree, SendMessageRaisesAnOpenChatAndOpensOneOtherwise) {
  StoreDepartment(1, 0, L"Head");
  StoreMember(1, 5, L"eve");
  StoreMember(1, 6, L"fay");
  OpenPanel();
  Departments().Rebuild(nullptr);
  HWND open = CChatFrame::OpenFrame(nullptr, 5, 0, nullptr, 5);
  ASSERT_NE(open, nullptr);
  Check(Row(Departments(), 5));
  EXPECT_EQ(Command(Departments(), HTMLCMD_MENU_ITEM, ById(Departments(), "MENUITEM_SENDMESSAGE")), 1);
  EXPECT_EQ(core_->QueryFrame(CChatView::kFrameKind, 5, 0, nullptr), open);
  element(Row(Departments(), 5)).set_state(0, STATE_CHECKED, false);
  Check(Row(Departments(), 6));
  EXPECT_EQ(Command(Departments(), HTMLCMD_MENU_ITEM, ById(Departments(), "MENUITEM_SENDMESSAGE")), 1);
  EXPECT_NE(core_->QueryFrame(CChatView::kFrameKind, 6, 0, nullptr), nullptr);
}

TEST_F(DepartmentTree, MessageHistoryOpensTheMembersHistoryWindowOnce) {
  StoreDepartment(1, 0, L"Head");
  StoreMember(1, 5, L"eve");
  OpenPanel();
  Departments().Rebuild(nullptr);
  Check(Row(Departments(), 5));
  Command(Departments(), HTMLCMD_MENU_ITEM, ById(Departments(), "MENUITEM_HISTORY"));
  HWND history = core_->QueryFrame(CHistoryView::kFrameKind, 5, CHistoryView::kFriendHistory, nullptr);
  ASSERT_NE(history, nullptr);
  Command(Departments(), HTMLCMD_MENU_ITEM, ById(Departments(), "MENUITEM_HISTORY"));
  EXPECT_EQ(core_->QueryFrame(CHistoryView::kFrameKind, 5, CHistoryView::kFriendHistory, nullptr), history);
  EXPECT_TRUE(IsWindowVisible(history));
}

TEST_F(RecentContacts, SevenDaysAreInAndOneSecondMoreIsOut) {
  OpenPanel();
  const __time64_t week = 7 * 24 * 3600;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t start = std::time(nullptr);
    DB::tFriend in = Friend(kAnn, L"Ann Lee"), out = Friend(kBob, L"Bob Ray");
    in.active_time = start - week;
    out.active_time = start - week - 1;
    LocalDB::Instance().Delete(in);
    LocalDB::Instance().Delete(out);
    Store(in);
    Store(out);
    Recent().Rebuild(nullptr);
    const bool listed = RowIds(Tree(Recent())) == std::vector<int>{kAnn};
    const bool recent = CHTRecentFriendTreeCtrl::IsRecentlyActive(in) && !CHTRecentFriendTreeCtrl::IsRecentlyActive(out);
    if (std::time(nullptr) != start) continue;  // the second turned meanwhile: try again
    EXPECT_TRUE(listed);
    EXPECT_TRUE(recent);
    EXPECT_EQ(Body(Recent(), "cnt"), L"1");
    return;
  }
  ADD_FAILURE() << "the clock kept turning";
}

TEST_F(RecentContacts, AMessageFromAStoredFriendAddsItsRowAndMarksItActive) {
  Store(Friend(kBob, L"Bob Ray"));  // active at 1970
  OpenPanel();
  EXPECT_TRUE(RowIds(Tree(Recent())).empty());
  UI::NewMessageT<UI::UiData> nobody;
  EXPECT_EQ(Offer(nobody), 0);
  UI::NewMessageT<UI::UiData> message;
  message.user_id = kBob;
  EXPECT_EQ(Offer(message), 0);
  EXPECT_EQ(RowIds(Tree(Recent())), std::vector<int>{kBob});
  EXPECT_EQ(Body(Recent(), "cnt"), L"0");  // counted only by a whole redraw
  DB::tFriend bob = Friend(kBob, L"");
  ASSERT_TRUE(LocalDB::Instance().Find(bob));
  EXPECT_LE(std::time(nullptr) - bob.active_time, 5);
  // A friend whose activity is too old leaves on its own change.
  bob.active_time = 0;
  LocalDB::Instance().Update(bob);
  auto changed = FriendChanged(kBob);
  EXPECT_EQ(Offer(changed), 0);
  EXPECT_TRUE(RowIds(Tree(Recent())).empty());
}

// The text for an empty list shows while nobody is listed, whatever the last whole redraw counted.
TEST_F(RecentTreeEmpty, TheEmptyTextGoesWithTheFirstContactAndComesBackWithTheLast) {
  Store(Friend(kBob, L"Bob Ray"));  // active at 1970
  OpenPanel();
  auto emptyShown = [&] { return Recent().GetRootElement().find_first("[id='TEXT_EMPTY']").visible(); };
  ASSERT_TRUE(Recent().GetRootElement().find_first("[id='TEXT_EMPTY']").is_valid());
  EXPECT_TRUE(emptyShown());
  UI::NewMessageT<UI::UiData> message;
  message.user_id = kBob;
  Offer(message);
  ASSERT_EQ(RowIds(Tree(Recent())), std::vector<int>{kBob});
  EXPECT_FALSE(emptyShown());
  DB::tFriend bob = Friend(kBob, L"");
  ASSERT_TRUE(LocalDB::Instance().Find(bob));
  bob.active_time = 0;
  LocalDB::Instance().Update(bob);
  auto changed = FriendChanged(kBob);
  Offer(changed);
  ASSERT_TRUE(RowIds(Tree(Recent())).empty());
  EXPECT_TRUE(emptyShown());
}

// The friend list's card shows the friend's stored picture, else the client's own default one;
// the recent contacts' card keeps its "<id>.jpg" rule.
TEST_F(FriendCard, TheCardShowsTheStoredPictureElseTheDefault) {
  Store(Friend(kAnn, L"Ann Lee"));
  Store(Friend(kBob, L"Bob Ray"));
  const std::string picture = Platform::WideToUtf8(GetUserDataFolder(kLin, L"Users")) + "ann-face.png";
  TestEnv::WriteFile(picture, "a picture");
  DB::tFriendPhoto photo;
  photo.friend_id = kAnn;
  photo.path = Platform::Utf8ToWide(picture);
  LocalDB::Instance().Insert(photo);
  OpenPanel();
  auto card = [&](int id) {
    Row(Friends(), id).set_state(STATE_HOVER);
    element popup = ById(Friends(), "t-info");
    Command(Friends(), HTMLCMD_POPUP_REQUEST, popup);
    Row(Friends(), id).set_state(0, STATE_HOVER);
    return popup.find_first("[id='CTRL_AVATAR']").get_style_attribute("background-image");
  };
  EXPECT_NE(card(kAnn).find(L"file://" + Platform::Utf8ToWide(picture)), std::wstring::npos);
  EXPECT_NE(card(kBob).find(L"user_logo.png"), std::wstring::npos);
  // The file gone, the default again.
  std::remove(picture.c_str());
  EXPECT_NE(card(kAnn).find(L"user_logo.png"), std::wstring::npos);
}

}  // namespace
}  // namespace PanelTest
