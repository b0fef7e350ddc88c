#include <map>
#include <string>
#include <vector>

#include "PeoplePagesFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessagesGroups.h"
#include "Tessel/ui/main/CfgGroup.h"
#include "Tessel/ui/main/GroupInviteDlg.h"

using htmlayout::dom::element;

namespace PeopleTest {
namespace {

const int kGroup = 5, kOtherGroup = 6;
typedef ROOT::ModifyGroupMemberT<ROOT::RootData> ModifyMember;
typedef ROOT::DeleteGroupMemberT<ROOT::RootData> DeleteMember;
typedef ROOT::AppendGroupMemberT<ROOT::RootData> AppendMember;
typedef ROOT::SetGroupT<ROOT::RootData> SetGroup;
typedef MSGR::RemoveGroupMemberT<MSGR::MsgrData> RemovedNotice;
typedef MSGR::GroupInfoChangeT<MSGR::MsgrData> InfoNotice;

struct Member {
  int id;
  const wchar_t* email;
  const wchar_t* fullname;
  const wchar_t* showname;
  int role;
  bool online;
  int status;
  int roles;
};

// Lin's role is the test's; Ann is busy, Bob online on a phone (icon 18), Cid offline and
// administrator by more than one bit.
const Member kMembers[] = {
    {kLin, L"lin", L"Lin Wu", L"", 0, true, 0, 0},
    {kAnn, L"ann", L"Ann Lee", L"Annie", 0, true, 1, 0},
    {kBob, L"bob", L"Bob Ray", L"", 2, true, 0, 2},
    {kCid, L"cid", L"Cid Moe", L"", 3, false, 0, 0},
};

class GroupSettingsPage : public PeoplePages {
 protected:
  // The group "Team" at the directory and in the local database with the first `members` of
  // kMembers; the own role as given; a second group beside it.
  void StoreGroup(int ownRole, size_t members = 4) {
    for (int id : {kGroup, kOtherGroup}) {
      ROOT::GroupInfoT<SmartData::IData> info;
      info.group_id = id;
      info.group_name = id == kGroup ? L"Team" : L"Other";
      info.group_descp = L"Our class";
      info.group_flags = 4;
      directory_.AddGroup(info);
      DB::tGroup group;
      group.group_id = id;
      group.group_name = info.group_name;
      group.group_descp = info.group_descp;
      group.group_flags = 4;
      LocalDB::Instance().Insert(group);
    }
    for (size_t i = 0; i < members; ++i) {
      const Member& m = kMembers[i];
      const int role = m.id == kLin ? ownRole : m.role;
      directory_.AddGroupMember(kGroup, m.id, m.showname, role);
      DB::tGroupMember row;
      row.group_id = kGroup;
      row.user_id = m.id;
      row.email = m.email;
      row.fullname = m.fullname;
      row.showname = m.showname;
      row.group_role = role;
      row.online = m.online;
      row.status = static_cast<int16_t>(m.status);
      row.roles = m.roles;
      LocalDB::Instance().Insert(row);
    }
  }
  HWND OpenGroup(int group = kGroup) {
    return Open([group] { return CCfgGroupFrame::OpenFrame(nullptr, group, 0, nullptr, SW_SHOW); },
                "[id='TEXT_GROUPMEMBERSINFO']");
  }
  CCfgGroup& Page(HWND frame) { return ViewOf<CCfgGroup>(frame); }
  std::map<int, int> DirectoryRoles() {
    std::map<int, int> roles;
    for (const auto& m : directory_.GroupMembers(kGroup)) roles[m.user_id] = m.group_role;
    return roles;
  }
  void Announce(HWND frame, int group) {
    UI::GroupInfoChangedT<UI::UiData> changed;
    changed.group_id = group;
    int answer = 0;
    core_->PerformData(frame, &changed, &answer);
    EXPECT_EQ(answer, 0);
  }
  std::wstring Value(HWND frame, const char* name) {
    return Find(frame, (std::string("[name='") + name + "']").c_str()).get_value().to_string();
  }
  std::wstring LastBox() const { return boxes_.empty() ? std::wstring() : boxes_.back().text; }
  static const char* const kButtons[5];
};

const char* const GroupSettingsPage::kButtons[5] = {"BTN_CANCELADMIN", "BTN_SETADMIN", "BTN_ADD", "BTN_ADD2", "BTN_DEL"};

// Only the administrator bit of the own role opens the commands, the fields and the panels; a
// role without it (2) leaves every command doing nothing even when one arrives.
TEST_F(GroupSettingsPage, TheAdministratorBitOpensTheCommandsFieldsAndPanels) {
  const struct {
    int role;
    bool open;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    StoreGroup(c.role);
    HWND frame = OpenGroup();
    ASSERT_TRUE(frame);
    for (const char* id : kButtons)
      EXPECT_EQ(Find(frame, (std::string("#") + id).c_str()).get_state(STATE_DISABLED), !c.open) << id;
    for (const char* id : {"#CTRL_GROUPNAME", "#CTRL_GROUPDESCP"})
      EXPECT_EQ(Find(frame, id).get_state(STATE_READONLY), !c.open) << id;
    for (const char* id : {"#PANEL_ADDMEMBER", "#PANEL_MEMBERLIST"})
      EXPECT_EQ(Find(frame, id).get_style_attribute("display"), c.open ? L"block" : L"none") << id;
    EXPECT_EQ(Root(frame).find_first("body").attribute("role"), std::to_wstring(c.role));
    EXPECT_EQ(Value(frame, "CTRL_GROUPNAME"), L"Team");
    core_->CloseFrame(nullptr);
    CoreTest::Pump();
    LocalDB::Instance().Shutdown();
    static int databases = 900;
    LocalDB::Instance().Startup(++databases);
  }
  // Role 2 once more, each command sent as a click would send it.
  StoreGroup(2);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  Select(Page(frame).List(), {kAnn, kCid});
  SetValue(frame, "CTRL_EMAIL", L"bob");
  const int requests = directory_.Requests();
  for (const char* id : kButtons) Command(frame, id);
  EXPECT_EQ(directory_.Requests(), requests);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GroupSettingsPage, RowsAndTheCountLineCountOnlyIconsZeroAndEighteenAsOnline) {
  StoreGroup(1);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  NVListCtrl& list = Page(frame).List();
  EXPECT_EQ(Ids(list), (std::vector<int>{kBob, kLin, kAnn, kCid}));
  EXPECT_EQ(CellText(list, 0, 0), L"Bob Ray(bob)");
  EXPECT_EQ(CellText(list, 2, 0), L"Annie(ann)");  // the name shown in the group
  EXPECT_EQ(Find(frame, "#TEXT_GROUPMEMBERSINFO").text(), L"Members: 4, online: 2");
  EXPECT_TRUE(Page(frame).IsMember(kCid));
  EXPECT_FALSE(Page(frame).IsMember(1000));
}

TEST_F(GroupSettingsPage, SetAdministratorMakesRoleZeroOneAndCancelClearsOnlyBitZero) {
  StoreGroup(1);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  NVListCtrl& list = Page(frame).List();
  Select(list, {kAnn, kBob, kLin});
  Click(frame, "#BTN_SETADMIN");
  EXPECT_EQ(directory_.Requests(ModifyMember::kType), 2);  // not the own row
  Select(list, {kCid});
  Click(frame, "#BTN_CANCELADMIN");
  EXPECT_EQ(DirectoryRoles(), (std::map<int, int>{{kLin, 1}, {kAnn, 1}, {kBob, 2}, {kCid, 2}}));
  EXPECT_EQ(LastBox(), L"The message has been sent.");
}

// Each removal reloads the page; the own row is refused once, the two others are removed and
// their removal told to the group.
TEST_F(GroupSettingsPage, RemovingTheOwnRowWithTwoOthersRemovesTheTwo) {
  StoreGroup(1);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  NVListCtrl& list = Page(frame).List();
  Select(list, {kLin, kAnn, kBob});
  Click(frame, "#BTN_DEL");
  std::vector<std::wstring> texts;
  for (const auto& box : boxes_) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Remove the selected members from Team?",
                                              L"You cannot remove yourself from the group here.",
                                              L"The message has been sent."}));
  ASSERT_TRUE(AwaitSent(RemovedNotice::kType, 2));
  std::vector<int> told;
  for (const auto& notice : Sent<RemovedNotice>()) told.push_back(notice.user);
  EXPECT_EQ(told, (std::vector<int>{kBob, kAnn}));  // in row order: Bob's icon sorts first
  EXPECT_EQ(DirectoryRoles(), (std::map<int, int>{{kLin, 1}, {kCid, 3}}));
  EXPECT_EQ(Ids(list), (std::vector<int>{kLin, kCid}));
}

TEST_F(GroupSettingsPage, ARefusedRemovalIsToldNobodyAndReportedAsFailed) {
  StoreGroup(1);
  directory_.Handle(DeleteMember::kType, [](ROOT::RootData& request) {
    static_cast<DeleteMember&>(request).result = 0;
    return true;
  });
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  Select(Page(frame).List(), {kAnn});
  Click(frame, "#BTN_DEL");
  EXPECT_EQ(directory_.Requests(DeleteMember::kType), 1);
  EXPECT_EQ(LastBox(), L"1 of 1 requests failed.");
  CoreTest::Pump();
  EXPECT_TRUE(Sent<RemovedNotice>().empty());
  EXPECT_TRUE(Page(frame).IsMember(kAnn));
}

// Applying sends the group's new name only for an administrator, and then tells the group; the own
// message setting is every member's.
TEST_F(GroupSettingsPage, ApplySendsTheNameOnlyForAnAdministratorAndTheOwnSettingForAnyone) {
  StoreGroup(2);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  SetValue(frame, "CTRL_GROUPNAME", L"Team B");
  Click(frame, "#BTN_APPLY");
  EXPECT_EQ(directory_.Requests(SetGroup::kType), 0);
  EXPECT_EQ(directory_.Requests(ModifyMember::kType), 0);

  Page(frame).Reload();
  SetValue(frame, "CTRL_GROUPMSG", L"1");
  Click(frame, "#BTN_APPLY");
  EXPECT_EQ(directory_.Requests(SetGroup::kType), 0);
  EXPECT_EQ(directory_.Requests(ModifyMember::kType), 1);
  EXPECT_EQ(Value(frame, "CTRL_GROUPMSG"), L"1");  // reloaded from the stored change

  DB::tGroupMember own;
  own.group_id = kGroup;
  own.user_id = kLin;
  ASSERT_TRUE(LocalDB::Instance().Find(own));
  own.group_role = 1;
  LocalDB::Instance().Update(own);
  Page(frame).Reload();
  SetValue(frame, "CTRL_GROUPNAME", L"Team B");
  Click(frame, "#BTN_APPLY");
  EXPECT_EQ(directory_.Requests(SetGroup::kType), 1);
  EXPECT_EQ(directory_.Requests(ModifyMember::kType), 1);
  ASSERT_TRUE(AwaitSent(InfoNotice::kType, 1));
  const auto told = Sent<InfoNotice>();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].group_name, L"Team B");
  EXPECT_EQ(told[0].group_flags, 4);
}

TEST_F(GroupSettingsPage, AChangeOfAnotherGroupChangesNothing) {
  StoreGroup(1);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  DB::tGroup group;
  group.group_id = kGroup;
  ASSERT_TRUE(LocalDB::Instance().Find(group));
  group.group_name = L"Renamed";
  LocalDB::Instance().Update(group);
  Announce(frame, kOtherGroup);
  EXPECT_EQ(Value(frame, "CTRL_GROUPNAME"), L"Team");
  Announce(frame, kGroup);
  EXPECT_EQ(Value(frame, "CTRL_GROUPNAME"), L"Renamed");
}

class GroupInviteDialog : public GroupSettingsPage {
 protected:
  static std::vector<int> DialogRows(HWND dialog) {
    NVListCtrl list;
    list.Attach(GetDlgItem(dialog, CGroup_InviteDlg::kListItem));
    std::vector<int> ids = Ids(list);
    list.Attach(nullptr);
    return ids;
  }
  static void SelectInDialog(HWND dialog, const std::vector<int>& ids) {
    NVListCtrl list;
    list.Attach(GetDlgItem(dialog, CGroup_InviteDlg::kListItem));
    Select(list, ids);
    list.Attach(nullptr);
  }
};

// Members are left out; 51 chosen are refused with the dialog left open, 50 come back in list order.
TEST_F(GroupInviteDialog, ListsFriendsWhoAreNoMembersRefuses51AndReturns50InListOrder) {
  StoreGroup(1);
  StoreFriend(kAnn, true, 0, 0, 0);
  for (int i = 0; i < 55; ++i) {
    DB::tFriend row;
    row.friend_id = 1000 + i;
    row.email = L"f" + std::to_wstring(i);
    row.fullname = L"Friend " + std::to_wstring(100 + i);
    LocalDB::Instance().Insert(row);
  }
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  std::vector<int> listed;
  bool openAfterRefusal = false;
  std::wstring title, text;
  onDialog_ = [&](HWND dialog) -> INT_PTR {
    wchar_t buffer[256] = {};
    GetWindowTextW(dialog, buffer, 256);
    title = buffer;
    GetWindowTextW(GetDlgItem(dialog, CGroup_InviteDlg::kTextItem), buffer, 256);
    text = buffer;
    listed = DialogRows(dialog);
    SelectInDialog(dialog, std::vector<int>(listed.begin(), listed.begin() + 51));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    openAfterRefusal = IsWindowVisible(dialog) != FALSE;
    SelectInDialog(dialog, std::vector<int>(listed.begin() + 2, listed.begin() + 52));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return IDCANCEL;
  };
  CGroup_InviteDlg dialog(Page(frame));
  EXPECT_EQ(dialog.DoModal(frame), IDOK);
  EXPECT_EQ(title, L"Add members");
  EXPECT_EQ(text, L"Choose the friends to add to the group (at most 50):");
  ASSERT_EQ(listed.size(), 55u);
  EXPECT_EQ(listed.front(), 1000);
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].kind, L"Dialog");
  EXPECT_EQ(boxes_[1].text, L"Select at most 50 at a time.");
  EXPECT_EQ(dialog.Chosen(), std::vector<int>(listed.begin() + 2, listed.begin() + 52));
}

TEST_F(GroupInviteDialog, AddFriendsAddsTheChosenAndCancelAddsNone) {
  StoreGroup(1, 2);
  StoreFriend(kBob, true, 0, 0, 0);
  StoreFriend(kCid, true, 0, 0, 0);
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  onDialog_ = [](HWND) -> INT_PTR { return IDCANCEL; };
  Click(frame, "#BTN_ADD");
  EXPECT_EQ(directory_.Requests(AppendMember::kType), 0);
  onDialog_ = [](HWND dialog) -> INT_PTR {
    SelectInDialog(dialog, {kBob, kCid});
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return IDCANCEL;
  };
  Click(frame, "#BTN_ADD");
  EXPECT_EQ(directory_.Requests(AppendMember::kType), 2);
  EXPECT_EQ(DirectoryRoles().size(), 4u);
  EXPECT_EQ(Ids(Page(frame).List()).size(), 4u);
  EXPECT_EQ(LastBox(), L"The message has been sent.");
}

}  // namespace
}  // namespace PeopleTest
