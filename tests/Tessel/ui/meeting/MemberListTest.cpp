// The member list in the meeting window on the client's state: the queues its timer applies on the
// platform clock, the filter, the member menu's rights, the feedback marks and switch, the camera
// buttons of the rows and the class notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../framework/DialogActor.h"
#include "Common/TextUtil.h"
#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

constexpr int kEva = 11, kRaj = 12;

class MemberList : public Fixture {
 protected:
  CMeetPage_MemberTree& Page() const { return View().MemberTree(); }
  element PageFind(const char* id) const { return Page().GetRootElement().find_first("[id='%s']", id); }
  // The rows' members in the list's order.
  std::vector<int> Rows() const {
    std::vector<int> ids;
    const element tree = Page().GetRoot();
    for (unsigned i = 0; tree.is_valid() && i < tree.children_count(); ++i) {
      ids.push_back(tree.child(i).get_attribute_int("member_id", 0));
    }
    return ids;
  }
  element Row(int id) const { return Page().GetRoot().find_first("option[member_id='%d']", id); }
  static std::vector<Member> Plain(int first, int count) {
    std::vector<Member> members;
    for (int id = first; id < first + count; ++id) members.emplace_back(id, MeetRoles::kMember);
    return members;
  }
  void JoinOne(int id, const std::wstring& name = std::wstring()) {
    MemberJoinT<MeetData> join;
    join.member.user_id = id;
    join.member.role = MeetRoles::kMember;
    join.member.mic_slot = -1;
    join.member.name = name.empty() ? L"user " + std::to_wstring(id) : name;
    join.member.account = L"account" + std::to_wstring(id);
    Deliver(join, id);
  }
  void LeaveOne(int id) {
    MemberLeaveT<MeetData> leave;
    Deliver(leave, id);
  }
  // One period of the queue timer.
  void Tick() { Advance(CMeetPage_MemberTree::kQueueMs); }
  // The command as the page sends it for its element of that id (a menu item may have none).
  LRESULT PageCommand(const char* id, int code) {
    HtmlCommandRecord record{};
    record.window = Page().m_hWnd;
    record.code = code;
    Platform::Utf8ToWide(id).copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
    record.element = PageFind(id);
    const LRESULT result =
        SendMessageW(Page().m_hWnd, WM_HTMLCOMMAND, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
    return result;
  }
  // The frames reach the meeting server on its own thread: what was sent before the marker (a
  // layout, on the same link) has arrived once the marker has.
  void Settle() {
    const size_t layouts = Sent<LayoutT<MeetData>>().size();
    View().SendLayout(1);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<LayoutT<MeetData>>().size() > layouts; }));
  }
  void Select(int id) {
    for (element row : Page().GetRoot().find_all("option")) row.set_state(0, STATE_CHECKED);
    Row(id).set_state(STATE_CHECKED);
  }
};

TEST_F(MemberList, JoinsAreAppliedByTheTimerAtMost102AStep) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(0, 0, Plain(1000, 130));
  EXPECT_TRUE(Rows().empty()) << "the answer only queues its members";
  Tick();
  EXPECT_EQ(Rows().size(), 102u);
  EXPECT_EQ(Page().PendingJoins(), 28u);
  Tick();
  EXPECT_EQ(Rows().size(), 130u) << "more than 25 pending go at once";
  EXPECT_EQ(Page().RowCounter(), 130u);
}

TEST_F(MemberList, AboveFiftyRowsAFewChangesWaitUntilFiveSecondsAfterTheFirstWait) {
  const struct {
    int joins;
    int ticksUntilShown;
  } cases[] = {{10, 3}, {26, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joins);
    UseManualClock();
    ASSERT_TRUE(Open(5));
    Join(0, 0, Plain(1000, 60));
    Tick();
    ASSERT_EQ(Rows().size(), 60u);
    for (int i = 0; i < c.joins; ++i) JoinOne(2000 + i);
    for (int tick = 1; tick < c.ticksUntilShown; ++tick) {
      Tick();
      EXPECT_EQ(Rows().size(), 60u) << "tick " << tick << ": " << tick * 3000 - 3000 << " ms since the first wait";
    }
    Tick();
    EXPECT_EQ(Rows().size(), 60u + c.joins);
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MemberList, AMemberWhoJoinsAndLeavesWithinOnePeriodGetsNoRowAndALeaveTakesTheRow) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}});
  Tick();
  JoinOne(kEva);
  LeaveOne(kEva);
  LeaveOne(kBo);
  Tick();
  EXPECT_EQ(Rows(), (std::vector<int>{kAnn, kSelf})) << "the chairman first";
  EXPECT_EQ(Page().PendingJoins() + Page().PendingLeaves(), 0u);
}

TEST_F(MemberList, RowsCarryTheMemberAndStandByChairMicrophoneRoleAndMark) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3, 0, L"Ann"}, {kBo, 1, -1, L"Bo"}, {kEva, 1, 1, L"Eva"}, {kRaj, 2, -1, L"Raj"}},
       1);
  Change(kAnn, 0, {kEva, kSelf}, 1);
  Tick();
  EXPECT_EQ(Rows(), (std::vector<int>{kAnn, kEva, kSelf, kRaj, kBo}))
      << "chairman, speaking, waiting, then the assistant before plain members";
  const element eva = Row(kEva);
  EXPECT_EQ(eva.attribute("status"), L"2");
  EXPECT_EQ(Row(kSelf).attribute("status"), L"1");
  EXPECT_EQ(Row(kAnn).attribute("status"), L"3");
  EXPECT_EQ(eva.attribute("email"), L"account11");
  EXPECT_EQ(eva.attribute("feedback"), L"-1") << "no mark yet";
  EXPECT_EQ(eva.find_first("[id='camera_11']").attribute("class"), L"video");
  EXPECT_EQ(eva.find_first(".user_name").text(), L"Eva");

  FeedBackT<MeetData> mark;
  mark.user_id = kBo;
  mark.code = 1;
  Deliver(mark, kBo, kAnn);
  EXPECT_EQ(Row(kBo).attribute("feedback"), L"1");
  EXPECT_EQ(Rows(), (std::vector<int>{kAnn, kEva, kSelf, kRaj, kBo})) << "the role still goes first";
  mark.user_id = kRaj;
  mark.code = 3;
  Deliver(mark, kBo, kAnn);
  EXPECT_EQ(Row(kRaj).attribute("feedback"), L"-1") << "a member sets only its own mark";

  Change(kAnn, 0, {kSelf}, 1);
  EXPECT_EQ(Row(kSelf).attribute("status"), L"2");
  EXPECT_EQ(Row(kEva).attribute("status"), L"0");
  EXPECT_EQ(Rows(), (std::vector<int>{kAnn, kSelf, kRaj, kBo, kEva})) << "Bo's mark before Eva without one";
}

// A row without a mark stores -1: among rows of the same microphone state and role the marked
// ones come first, highest mark first, and the unmarked ones keep their order after them.
TEST_F(MemberList, FeedbackMarksGroupAboveTheUnmarkedRowsOfTheirGroup) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  std::vector<Member> members = Plain(20, 6);
  members.insert(members.begin(), {Member(kSelf, MeetRoles::kMember), Member(kAnn, MeetRoles::kMaster)});
  Join(kAnn, 0, members, 1);
  Tick();
  const std::vector<int> unmarked = {20, 22, 24, kSelf};
  const struct {
    int member;
    int code;
  } marks[] = {{21, 2}, {23, 0}, {25, 1}};
  for (const auto& m : marks) {
    FeedBackT<MeetData> mark;
    mark.user_id = m.member;
    mark.code = m.code;
    Deliver(mark, m.member, kAnn);
  }
  std::vector<int> rows = Rows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], kAnn);
  EXPECT_EQ(std::vector<int>(rows.begin() + 1, rows.begin() + 4), (std::vector<int>{21, 25, 23}));
  std::vector<int> rest(rows.begin() + 4, rows.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, unmarked);
}

TEST_F(MemberList, TheFilterMatchesAccountNameAndDisplayNameWithExactCase) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1, -1, L"Lin"}, {kAnn, 3, -1, L"Ann"}, {kBo, 1, -1, L"Bo Ann"}, {kEva, 2, -1, L"Eva"}});
  Tick();
  const std::wstring assistant = L"[" + Text(L"MEMBERTREE_CATA_ASSIST") + L"]";
  const struct {
    std::wstring filter;
    std::vector<int> rows;
  } cases[] = {
      {L"Ann", {kAnn, kBo}},
      {L"ann", {}},
      {L"account7", {kAnn}},
      {assistant, {kEva}},
      {L"nobody", {}},
  };
  element edit = PageFind("TEXT_FILTER");
  for (const auto& c : cases) {
    SCOPED_TRACE(Platform::WideToUtf8(c.filter));
    edit.set_value(json::value(L""));
    ASSERT_TRUE(Driver::TypeText(edit, c.filter));
    CoreTest::Pump();
    EXPECT_EQ(Rows(), c.rows);
  }
  PageCommand("BTN_CLEAR", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(edit.get_value().to_string(), L"");
  EXPECT_EQ(Rows(), (std::vector<int>{kAnn, kEva, kSelf, kBo}));
  EXPECT_EQ(Page().RowCounter(), 4u);
}

TEST_F(MemberList, TheMemberMenuOffersWhatTheViewerMayDoToTheSelectedMember) {
  const char* const items[] = {"MENUITEM_SENDMESSAGE", "MENUITEM_GRANTCHAIRMAN", "MENUITEM_GRANTMIC",
                               "MENUITEM_REMOVEMIC",   "MENUITEM_BAN",           "MENUITEM_CANCELBAN",
                               "MENUITEM_FORCELEAVE"};
  // Ann (master) or the user holds the chair; Bo is banned, Eva speaks, Raj is a banned assistant.
  const struct {
    const char* name;
    int ownRole;
    int chairman;
    int selected;
    const char* enabled;  // one letter per item: 1 enabled
  } cases[] = {
      {"member on a banned member", MeetRoles::kMember, kAnn, kBo, "0000000"},
      {"member on a banned assistant", MeetRoles::kMember, kAnn, kRaj, "0000000"},
      {"member on self", MeetRoles::kMember, kAnn, kSelf, "0000000"},
      {"master on a banned member", MeetRoles::kMaster, kAnn, kBo, "1110011"},
      {"master on a banned assistant", MeetRoles::kMaster, kAnn, kRaj, "1110010"},
      {"master on self", MeetRoles::kMaster, kAnn, kSelf, "0110000"},
      {"master on the chairman", MeetRoles::kMaster, kAnn, kAnn, "1000000"},
      {"chairman on a speaker", MeetRoles::kMember, kSelf, kEva, "1101000"},
      {"chairman on a banned member", MeetRoles::kMember, kSelf, kBo, "1110010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseManualClock();
    ASSERT_TRUE(Open(5, c.ownRole));
    Join(c.chairman, 0, {{kSelf, c.ownRole}, {kAnn, 3}, {kBo, 1}, {kEva, 1}, {kRaj, 2}}, 2);
    Change(c.chairman, 0, {kEva});
    View().Members().Find(kBo)->banTime = 3600;
    View().Members().Find(kRaj)->banTime = 3600;
    Tick();
    element menu = PageFind("m-option");
    for (const char* item : items) menu.find_first("[id='%s']", item).set_state(STATE_DISABLED);
    Select(c.selected);
    PageCommand("m-option", HTMLCMD_POPUP_REQUEST);
    std::string shown;
    for (const char* item : items) shown += menu.find_first("[id='%s']", item).get_state(STATE_DISABLED) ? '0' : '1';
    EXPECT_EQ(shown, c.enabled);
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MemberList, MenuItemsActOnTheSelectedMemberOnly) {
  UseManualClock();
  ASSERT_TRUE(Open(5, MeetRoles::kMaster));
  Join(kSelf, 0, {{kSelf, 3}, {kBo, 1}, {kEva, 1}}, 2);
  Tick();
  PageCommand("MENUITEM_BAN", HTMLCMD_MENU_ITEM);
  Select(kSelf);
  PageCommand("MENUITEM_GRANTCHAIRMAN", HTMLCMD_MENU_ITEM);
  Select(kBo);
  PageCommand("MENUITEM_BAN", HTMLCMD_MENU_ITEM);
  PageCommand("MENUITEM_GRANTMIC", HTMLCMD_MENU_ITEM);
  Settle();
  EXPECT_TRUE(Sent<SetChairmanT<MeetData>>().empty()) << "the chairman already";
  ASSERT_EQ(Sent<BanTimeT<MeetData>>().size(), 1u);
  EXPECT_EQ(Sent<BanTimeT<MeetData>>()[0].user_id, kBo);
  EXPECT_EQ(Sent<BanTimeT<MeetData>>()[0].seconds, CMeetPage_MemberTree::kBanSeconds);
  EXPECT_EQ(Row(kBo).attribute("banned"), L"true");
  ASSERT_EQ(Sent<TryforMicT<MeetData>>().size(), 1u);
  EXPECT_EQ(Sent<TryforMicT<MeetData>>()[0].user_id, kBo);
}

TEST_F(MemberList, TheCameraButtonOfARowGivesOrTakesTheMicrophoneForStaffAndTheChairOnly) {
  for (int role : {MeetRoles::kMember, MeetRoles::kAssistant}) {
    SCOPED_TRACE(role);
    UseManualClock();
    ASSERT_TRUE(Open(5, role));
    const size_t tries = Sent<TryforMicT<MeetData>>().size(), gives = Sent<GiveupMicT<MeetData>>().size();
    Join(kAnn, 0, {{kSelf, role}, {kAnn, 3}, {kBo, 1}, {kEva, 1}}, 2);
    Change(kAnn, 0, {kEva});
    Tick();
    // Clicked as a person clicks them: the row's button, not a command sent to the page.
    for (const char* button : {"camera_4", "camera_11", "camera_7"}) {
      ASSERT_TRUE(Platform::HtmlDriver::Click(PageFind(button))) << button;
    }
    Settle();
    const bool staff = role == MeetRoles::kAssistant;
    ASSERT_EQ(Sent<TryforMicT<MeetData>>().size(), tries + (staff ? 1 : 0)) << "never for the chairman";
    ASSERT_EQ(Sent<GiveupMicT<MeetData>>().size(), gives + (staff ? 1 : 0));
    if (staff) {
      EXPECT_EQ(Sent<TryforMicT<MeetData>>().back().user_id, kBo);
      EXPECT_EQ(Sent<GiveupMicT<MeetData>>().back().user_id, kEva);
    }
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MemberList, FeedbackMarksGoOutOnlyWhileTheSwitchIsOnAndTheSwitchIsTheChairmans) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}});
  Tick();
  const auto codes = [&] {
    std::vector<int> sent;
    for (const auto& mark : Sent<FeedBackT<MeetData>>()) sent.push_back(mark.code);
    return sent;
  };
  View().MemberTree().SetFeedbackSwitch(true);
  PageCommand("CMD_FEEDBACK_1", HTMLCMD_COMMAND);
  PageCommand("CMD_FEEDBACK_0", HTMLCMD_COMMAND);
  Settle();
  EXPECT_EQ(codes(), (std::vector<int>{1, 0}));
  EXPECT_EQ(Row(kSelf).attribute("feedback"), L"0") << "the own mark shows at once";

  SwitchOnT<MeetData> sw;
  sw.feature = L"tree";
  sw.on = false;
  int answer = -1;
  Deliver(sw, kAnn, 0, &answer);
  EXPECT_EQ(answer, 0) << "another page's switch";
  EXPECT_EQ(Page().GetRootElement().find_first("body").attribute("switch-value"), L"on");
  sw.feature = L"TREE";
  Deliver(sw, kBo, 0, &answer);
  EXPECT_EQ(answer, 1) << "the list's, though not from the chairman";
  EXPECT_TRUE(View().GetConnectInfo().treeOn);
  Deliver(sw, kAnn, 0, &answer);
  EXPECT_FALSE(View().GetConnectInfo().treeOn);
  EXPECT_EQ(Page().GetRootElement().find_first("body").attribute("switch-value"), L"off");
  EXPECT_EQ(PageFind("box-alert").text(), Text(L"MSG_FEEDBACK_OFF"));
  EXPECT_EQ(PageFind("box-alert").get_style_attribute("display"), L"block");

  PageCommand("CMD_FEEDBACK_2", HTMLCMD_COMMAND);
  PageCommand("MENUITEM_FEEDBACK_0", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(codes(), (std::vector<int>{1, 0})) << "switched off; a menu's 0 is no mark";
  PageCommand("MENUITEM_FEEDBACK_3", HTMLCMD_MENU_ITEM);
  Settle();
  EXPECT_EQ(codes(), (std::vector<int>{1, 0, 3})) << "a menu's mark goes in any switch state";

  PageCommand("CMD_FEEDBACK_CLEAR", HTMLCMD_COMMAND);
  Settle();
  EXPECT_EQ(Row(kSelf).attribute("feedback"), L"0");
  EXPECT_EQ(View().Members().Find(kSelf)->feedback, 0);
  EXPECT_EQ(codes().size(), 3u) << "clearing is local";
}

TEST_F(MemberList, TheSwitchIsStaffsToToggle) {
  for (int role : {MeetRoles::kMember, MeetRoles::kMaster}) {
    SCOPED_TRACE(role);
    UseManualClock();
    ASSERT_TRUE(Open(5, role));
    const size_t switches = Sent<SwitchOnT<MeetData>>().size();
    Join(kAnn, 0, {{kSelf, role}, {kAnn, 3}});
    View().MemberTree().SetFeedbackSwitch(true);
    PageCommand("CMD_SWITCH", HTMLCMD_COMMAND);
    Settle();
    const bool staff = role == MeetRoles::kMaster;
    ASSERT_EQ(Sent<SwitchOnT<MeetData>>().size(), switches + (staff ? 1 : 0));
    EXPECT_EQ(View().GetConnectInfo().treeOn, !staff);
    if (staff) {
      EXPECT_EQ(Sent<SwitchOnT<MeetData>>().back().feature, L"TREE");
      EXPECT_FALSE(Sent<SwitchOnT<MeetData>>().back().on);
    }
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MemberList, ANoticeOfStaffIsSentAsItsFirst50CharactersAndShownFromStaffOnly) {
  UseManualClock();
  ASSERT_TRUE(Open(5, MeetRoles::kAssistant));
  Join(kAnn, 0, {{kSelf, 2}, {kAnn, 3}, {kBo, 1}});
  const std::wstring notice = L"Open your workbooks at page 12 and read it before the break.";
  ASSERT_EQ(notice.size(), 60u);
  DialogActor actor(L"Class notice", [&](HWND shown) {
    const element root = element::root_element(shown);
    Driver::TypeText(root.find_first("#MESSAGE"), notice);
    Driver::Click(root.find_first("#OK"));
  });
  PageCommand("CMD_NOTIFY", HTMLCMD_COMMAND);
  ASSERT_TRUE(actor.Acted());
  Settle();
  ASSERT_EQ(Sent<MeetNotificationT<MeetData>>().size(), 1u);
  EXPECT_EQ(Sent<MeetNotificationT<MeetData>>()[0].text, notice.substr(0, 50));

  MeetNotificationT<MeetData> record;
  record.text = L"Homework is due";
  Deliver(record, kBo);
  EXPECT_EQ(PageFind("box-alert").get_style_attribute("display"), L"none") << "a plain member's notice";
  Deliver(record, kAnn);
  EXPECT_EQ(PageFind("box-alert").text(), Replaced(Text(L"MSG_MEET_NOTIFICATION"), L"%CONTENT%", L"Homework is due"));
  EXPECT_EQ(View().GetConnectInfo().notice, L"Homework is due");
}

TEST_F(MemberList, APlainMemberCannotSendANotice) {
  ASSERT_TRUE(Open(5, MeetRoles::kMember));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  PageCommand("CMD_NOTIFY", HTMLCMD_COMMAND);  // no dialog would be answered
  Settle();
  EXPECT_TRUE(Sent<MeetNotificationT<MeetData>>().empty());
}

}  // namespace
}  // namespace MeetWindowTest
