// The group list on a logged-in core against the directory and messenger test servers: what it
// shows from the local database, which events redraw it, its commands, leaving a group, and the
// group reload it schedules on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/root/RootMessagesGroups.h"
#include "Tessel/ui/contacts/GroupTreeCtrl.h"
#include "support/TestSupport.h"

namespace PanelTest {
namespace {

using ContactsTest::kAnn;
using ContactsTest::kLin;
using htmlayout::dom::element;

const int kGetGroups = 7505, kGetMembers = 7506, kGroupCounts = 7433, kQuitGroup = 7511;

std::vector<std::wstring>& Notices() {
  static std::vector<std::wstring> texts;
  return texts;
}

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Notices().push_back(content ? content : L"");
  return nullptr;
}

class GroupsFixture : public PanelFixture {
 protected:
  // The main window that going online opened has scheduled its group reload before it closed, and
  // nothing cancels that one: it ends here, so it cannot rewrite what a test stores.
  void SetUp() override {
    PanelFixture::SetUp();
    FrameOpeners::RegisterPopup(&RecordNotice);
    Notices().clear();
    ASSERT_TRUE(CoreTest::PumpUntil([&] {
      clock_.Advance(20);
      return !frame_->Of(UI::ReloadGroupsT<UI::UiData>::kType).empty();
    }));
    baseline_ = directory_.Requests(kGetGroups);
  }
  void TearDown() override {
    frame_->onEvent = nullptr;
    PanelFixture::TearDown();
  }
  int GroupRequests() const { return directory_.Requests(kGetGroups) - baseline_; }
  int baseline_ = 0;
  static void StoreGroup(int id, const std::wstring& name, const std::wstring& description) {
    DB::tGroup g;
    g.group_id = id;
    g.group_name = name;
    g.group_descp = description;
    LocalDB::Instance().Insert(g);
  }
  static void StoreMember(int group, int user) {
    DB::tGroupMember m;
    m.group_id = group;
    m.user_id = user;
    LocalDB::Instance().Insert(m);
  }
  // The group at the directory with the user and Ann as members, and in the local database.
  void SeedGroup(int id, const std::wstring& name) {
    ROOT::GroupInfoT<SmartData::IData> info;
    info.group_id = id;
    info.group_name = name;
    directory_.AddGroup(info);
    directory_.AddGroupMember(id, kLin, L"Lin");
    directory_.AddGroupMember(id, kAnn, L"Ann");
    StoreGroup(id, name, L"");
    StoreMember(id, kLin);
    StoreMember(id, kAnn);
  }
  element List() { return Tree(Groups()); }
  std::wstring Caption() { return List().find_first("options > caption").text(); }
  std::wstring Count() { return Groups().GetRootElement().find_first("body").attribute("cnt"); }
  void Menu(const char* id) { Command(Groups(), HTMLCMD_MENU_ITEM, ById(Groups(), id)); }
  void Filter(const wchar_t* text) {
    element box = ById(Groups(), "TEXT_FILTER");
    box.set_value(json::value(text));
    Groups().OnEditValueChanged(box, FALSE);
  }
  bool Stored(int group) {
    DB::tGroup g;
    g.group_id = group;
    return LocalDB::Instance().Find(g);
  }
  bool MemberAtServer(int group, int user) {
    for (const auto& m : directory_.GroupMembers(group)) {
      if (m.user_id == user) return true;
    }
    return false;
  }
  HWND GroupChat(int group) { return Tessel::Instance()->QueryFrame(FrameKind::kGroup, group, 0, nullptr); }
};

using GroupTree = GroupsFixture;
using GroupReload = GroupsFixture;

TEST_F(GroupTree, RowsInCodeUnitOrderFilteredByNameOrDescriptionAsTyped) {
  StoreGroup(1, L"a", L"first letters");
  StoreGroup(2, L"B", L"shared notes");
  StoreGroup(3, L"Chess", L"after school");
  OpenPanel();
  EXPECT_EQ(RowIds(List()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(Caption(), Text(L"GROUPTREE_CATA_DEFAULT") + L" (3)");
  element first = List().find_first("option[member_id='2']");
  EXPECT_EQ(first.attribute("groupname"), L"B");
  EXPECT_EQ(first.attribute("tp"), L"group");
  EXPECT_EQ(first.find_first(".text-box > .user_name").text(), L"B");
  EXPECT_EQ(first.find_first(".text-box > .user_sign").text(), L"shared notes");

  const struct {
    const wchar_t* filter;
    std::vector<int> shown;
  } cases[] = {{L"notes", {2}}, {L"chess", {}}, {L"Ch", {3}}, {L"s", {2, 3, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.filter)));
    Filter(c.filter);
    EXPECT_EQ(RowIds(List()), c.shown);
    EXPECT_EQ(Caption(), Text(L"GROUPTREE_CATA_DEFAULT") + L" (" + std::to_wstring(c.shown.size()) + L")");
    EXPECT_EQ(Count(), L"3");
  }
  Filter(L"notes");
  Command(Groups(), HTMLCMD_BUTTON_CLICK, ById(Groups(), "BTN_CLEAR"));
  EXPECT_EQ(Groups().GetElementValue(L"TEXT_FILTER"), L"");
  EXPECT_EQ(RowIds(List()).size(), 3u);

  // One row per group however often it is inserted: the row there is the one given back.
  element cata = List().find_first("options");
  const element shown = cata.find_first("option[member_id='2']");
  ASSERT_TRUE(shown.is_valid());
  element again;
  ASSERT_TRUE(InsertGroupItem(again, cata, 2, L"B", L"shared notes"));
  EXPECT_TRUE(again == shown);
  EXPECT_EQ(cata.find_all("option[member_id='2']").size(), 1u);
}

TEST_F(GroupTree, GroupEventsRedrawKeepTheFilterAndOnlyAChangedGroupGoesOn) {
  OpenPanel();
  EXPECT_EQ(Caption(), Text(L"GROUPTREE_CATA_DEFAULT") + L" (0)");
  EXPECT_EQ(Count(), L"0");
  Filter(L"Group");
  UI::GroupInfoChangedT<UI::UiData> changed;
  UI::JoinGroupT<UI::UiData> joined;
  UI::QuitGroupT<UI::UiData> quit;
  UI::ReloadGroupsT<UI::UiData> reloaded;
  const struct {
    SmartData::IData* event;
    int handled;
  } cases[] = {{&changed, 0}, {&joined, 1}, {&quit, 1}, {&reloaded, 1}};
  int id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event->GetType());
    ++id;
    StoreGroup(id, L"Group " + std::to_wstring(id), L"");
    StoreGroup(100 + id, L"Other " + std::to_wstring(id), L"");
    EXPECT_EQ(Offer(*c.event), c.handled);
    EXPECT_EQ(RowIds(List()).size(), static_cast<size_t>(id - 10));
    EXPECT_EQ(Count(), std::to_wstring(2 * (id - 10)));
  }
}

TEST_F(GroupTree, ChatAndSettingsOpenForTheCheckedGroupOnly) {
  StoreGroup(5, L"Physics", L"");
  OpenPanel();
  Menu("MENUITEM_MESSAGE");
  EXPECT_EQ(GroupChat(5), nullptr);
  Check(List().find_first("option[member_id='5']"));
  LRESULT opened = Command(Groups(), HTMLCMD_MENU_ITEM, ById(Groups(), "MENUITEM_MESSAGE"));
  EXPECT_EQ(opened, 1);
  HWND chat = GroupChat(5);
  ASSERT_NE(chat, nullptr);
  // Asked again, the same window comes forward.
  EXPECT_EQ(Command(Groups(), HTMLCMD_MENU_ITEM, ById(Groups(), "MENUITEM_MESSAGE")), 1);
  EXPECT_EQ(GroupChat(5), chat);
  Tessel::Instance()->CloseFrame(chat);
  Menu("MENUITEM_INFO");
  HWND settings = Tessel::Instance()->QueryFrame(FrameKind::kGroupSettings, 5, 0, nullptr);
  EXPECT_NE(settings, nullptr);
  Tessel::Instance()->CloseFrame(settings);
}

TEST_F(GroupTree, LeavingAGroupAsksTheServerFirstAndThenTellsTheMembersAndClosesItsChat) {
  SeedGroup(5, L"Physics");
  SeedGroup(6, L"Chess");
  OpenPanel();
  std::wstring asked;
  INT_PTR answer = IDCANCEL;
  Platform::ScopedDialogHook boxes([&](const Platform::DialogRequest& r) -> INT_PTR {
    asked = r.text;
    return answer;
  });
  auto quit = [&](int group) {
    Check(List().find_first("option[member_id='%d']", group));
    Menu("MENUITEM_QUIT");
  };
  // Cancel, then a refusal, change nothing.
  quit(5);
  EXPECT_NE(asked.find(L"Physics"), std::wstring::npos);
  EXPECT_EQ(directory_.Requests(kQuitGroup), 0);
  answer = IDOK;
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  quit(5);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_SERVER_REFUSED")});
  EXPECT_TRUE(Stored(5));
  EXPECT_TRUE(MemberAtServer(5, kLin));
  EXPECT_EQ(RowIds(List()), (std::vector<int>{6, 5}));
  EXPECT_TRUE(Sent<MSGR::RemoveGroupMemberT<MSGR::MsgrData>>().empty());

  Check(List().find_first("option[member_id='5']"));
  Menu("MENUITEM_MESSAGE");
  ASSERT_NE(GroupChat(5), nullptr);
  quit(5);
  EXPECT_FALSE(MemberAtServer(5, kLin));
  EXPECT_TRUE(MemberAtServer(5, kAnn));
  EXPECT_FALSE(Stored(5));
  EXPECT_TRUE(CommonMgr::Instance()->funcDB_GetGroups().count(6));
  EXPECT_EQ(RowIds(List()), std::vector<int>{6});
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return GroupChat(5) == nullptr; }));
  ASSERT_TRUE(AwaitSent(MSGR::RemoveGroupMemberT<MSGR::MsgrData>::kType, 1));
  const auto sent = Sent<MSGR::RemoveGroupMemberT<MSGR::MsgrData>>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].group, 5);
  EXPECT_EQ(sent[0].user, kLin);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent[0]).target), 5);
  // The announcement redraws the list from the database, which agrees.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return frame_->Of(UI::QuitGroupT<UI::UiData>::kType).size() == 1; }));
  EXPECT_EQ(RowIds(List()), std::vector<int>{6});
  EXPECT_EQ(Caption(), Text(L"GROUPTREE_CATA_DEFAULT") + L" (1)");
}

TEST_F(GroupReload, TenSecondsAfterThePageGroupsMembersAndCountsAreStoredBeforeTheListRedraws) {
  ROOT::GroupInfoT<SmartData::IData> info;
  info.group_id = 5;
  info.group_name = L"Physics";
  info.group_descp = L"Room 204";
  directory_.AddGroup(info);
  directory_.AddGroupMember(5, kLin, L"Lin");
  directory_.AddGroupMember(5, kAnn, L"Ann");
  ROOT::MessageT<SmartData::IData> message;
  message.msg_tp = 4;
  message.from_id = kAnn;
  message.to_id = 5;
  message.context = L"<text>hi</text>";
  message.msg_time = 45000;
  directory_.AddMessage(message);
  bool storedFirst = false;
  frame_->onEvent = [&](UINT type) {
    if (type != UI::ReloadGroupsT<UI::UiData>::kType) return;
    DB::tGroup group;
    group.group_id = 5;
    DB::tGroupMember member;
    member.group_id = 5;
    member.user_id = kAnn;
    storedFirst = LocalDB::Instance().Find(group) && group.group_msg == 1 && LocalDB::Instance().Find(member);
  };
  const uint64_t start = clock_.NowMs();
  OpenPanel();
  // Only this thread moves the clock: while it reads under ten seconds, nothing may have started.
  for (;;) {
    Tick();
    const uint64_t elapsed = clock_.NowMs() - start;
    if (elapsed >= 10000) break;
    ASSERT_EQ(GroupRequests(), 0) << elapsed << " ms after the page";
  }
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    clock_.Advance(20);
    return frame_->Of(UI::ReloadGroupsT<UI::UiData>::kType).size() > 1;
  }));
  EXPECT_TRUE(storedFirst);
  EXPECT_EQ(directory_.Requests(kGetMembers), 1);
  EXPECT_EQ(directory_.Requests(kGroupCounts), 1);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return RowIds(List()) == std::vector<int>{5}; }));
  EXPECT_EQ(List().find_first(".user_sign").text(), L"Room 204");
}

TEST_F(GroupReload, AFailedOrEmptyAnswerEndsTheChainAndTheListIsStillToldToRedraw) {
  StoreGroup(9, L"Kept", L"");
  const struct {
    const char* name;
    bool groupAtServer;
    std::vector<TestServers::Fault::Kind> faults;  // the server's answers to the requests in turn
    int members, counts;
    bool kept;  // the stored group survives
  } cases[] = {
      {"no groups", false, {}, 0, 0, true},
      {"groups fail", true, {TestServers::Fault::kClose}, 0, 0, true},
      {"members fail", true, {TestServers::Fault::kNone, TestServers::Fault::kClose}, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TestServers::Fault> faults;
    for (auto kind : c.faults) faults.push_back(TestServers::Fault{kind});
    directory_.QueueFaults(faults);
    if (c.groupAtServer && directory_.Groups().empty()) {
      ROOT::GroupInfoT<SmartData::IData> info;
      info.group_id = 5;
      info.group_name = L"Physics";
      directory_.AddGroup(info);
      directory_.AddGroupMember(5, kLin, L"Lin");
    }
    const int members = directory_.Requests(kGetMembers), counts = directory_.Requests(kGroupCounts);
    const size_t reloads = frame_->Of(UI::ReloadGroupsT<UI::UiData>::kType).size();
    CHTGroupTreeCtrl::StartReload(0);
    ASSERT_TRUE(CoreTest::PumpUntil([&] {
      clock_.Advance(20);
      return frame_->Of(UI::ReloadGroupsT<UI::UiData>::kType).size() > reloads;
    }));
    EXPECT_EQ(directory_.Requests(kGetMembers) - members, c.members);
    EXPECT_EQ(directory_.Requests(kGroupCounts) - counts, c.counts);
    EXPECT_EQ(Stored(9), c.kept);
  }
}

}  // namespace
}  // namespace PanelTest
