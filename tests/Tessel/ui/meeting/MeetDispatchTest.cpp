// The meeting window's dispatcher: what the window does itself and what reaches its pages, the
// senders a record must come from, the commands of its page, the upkeep of its one-second timer
// and the media servers the meeting server names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "MeetWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/net/root/RootMessages.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using CoreTest::PumpUntil;

class MeetDispatch : public Fixture {
 protected:
  // Joined a class of kind 5 chaired by ann, with bo a plain member; a page records what it sees.
  void JoinClass(int role = MeetRoles::kMember) {
    ASSERT_TRUE(Open(5, role));
    Join(kAnn, 0, {{kSelf, role}, {kAnn, MeetRoles::kMaster}, {kBo, MeetRoles::kMember}});
    page_ = std::make_unique<TestPage>(View(), 2);
  }
  // What the window's chat page shows of what reached it.
  unsigned ChatLines() const {
    const htmlayout::dom::element root = htmlayout::dom::element::root_element(View().ChatPage().Chat().m_hWnd);
    return root.find_first("[id='message']").children_count();
  }
  bool Banned() const { return View().ChatPage().Chat().GetBanTime() != 0; }
  void BanFor30s(int sender) {
    BanTimeT<MeetData> ban;
    ban.user_id = kSelf;
    ban.seconds = 30;
    Deliver(ban, sender, kSelf);
  }
  bool PageSaw(int type) const {
    return std::find(page_->events.begin(), page_->events.end(), static_cast<UINT>(type)) != page_->events.end();
  }
  void TearDown() override {
    page_.reset();
    Fixture::TearDown();
  }

 public:
  void Step() { Advance(1000); }

 protected:
  std::unique_ptr<TestPage> page_;
};

TEST_F(MeetDispatch, TheTablesDecideWhetherThePagesSeeARecordAfterTheWindow) {
  JoinClass();
  const int meeting = MeetingId();
  const struct {
    const char* name;
    std::function<void()> deliver;
    int type;
    bool pages;
    // What shows the pages got it, when the test's page does not see it.
    std::function<bool()> reached = nullptr;
  } cases[] = {
      {"a change of this meeting", [&] { Change(kAnn, 0, {kAnn}); }, MeetChangedT<MeetData>::kType, false},
      {"a change of another meeting",
       [&] {
         MeetChangedT<MeetData> other;
         other.chairman = kBo;
         Deliver(other, 0, 0, nullptr, meeting + 1);
       },
       MeetChangedT<MeetData>::kType, true},
      {"a chair application", [&] { ApplyChairmanT<MeetData> apply; Deliver(apply, kBo, kAnn); },
       ApplyChairmanT<MeetData>::kType, false},
      {"a layout", [&] { LayoutT<MeetData> layout; Deliver(layout, kAnn); }, LayoutT<MeetData>::kType, false},
      {"a share mode", [&] { ShareModeT<MeetData> mode; Deliver(mode, kAnn); }, ShareModeT<MeetData>::kType, true},
      // The chat page takes a chat line: it shows it.
      {"a chat line",
       [&] {
         MeetMessageT<MeetData> line;
         line.sender = kBo;
         line.text = L"<text><![CDATA[hello]]></text>";
         Deliver(line, kBo);
       },
       MeetMessageT<MeetData>::kType, true, [&] { return ChatLines() > 0; }},
      {"the start time", [&] { TimeStampT<MeetData> stamp; Deliver(stamp, 0); }, TimeStampT<MeetData>::kType, true},
      {"a record the window has no row for", [&] { EchoT<MeetData> echo; Deliver(echo, 0); }, EchoT<MeetData>::kType,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page_->events.clear();
    c.deliver();
    EXPECT_EQ(c.reached ? c.reached() : PageSaw(c.type), c.pages);
  }
  EXPECT_EQ(View().GetConnectInfo().chairmanId, static_cast<uint32_t>(kAnn)) << "another meeting's change is not applied";
}

TEST_F(MeetDispatch, RecordsThatActOnTheMeetingComeOnlyFromEntitledSenders) {
  JoinClass();
  const struct {
    const char* name;
    std::function<void()> deliver;
    int type;
    bool taken;
    // What shows the pages got it, when the test's page does not see it.
    std::function<bool()> reached = nullptr;
  } cases[] = {
      // The chat page takes a ban: its control counts it down.
      {"a ban from a member", [&] { BanFor30s(kBo); }, BanTimeT<MeetData>::kType, false, [&] { return Banned(); }},
      {"a ban from the chairman", [&] { BanFor30s(kAnn); }, BanTimeT<MeetData>::kType, true, [&] { return Banned(); }},
      {"a notice from a member", [&] { MeetNotificationT<MeetData> n; n.user_id = kBo; Deliver(n, kBo); },
       MeetNotificationT<MeetData>::kType, false},
      {"a notice from the chairman", [&] { MeetNotificationT<MeetData> n; n.user_id = kAnn; Deliver(n, kAnn); },
       MeetNotificationT<MeetData>::kType, true},
      {"a member's own cast", [&] { CastScreenT<MeetData> cast; cast.user_id = kBo; Deliver(cast, kBo); },
       CastScreenT<MeetData>::kType, true},
      {"a member casting for another", [&] { CastScreenT<MeetData> cast; cast.user_id = kAnn; Deliver(cast, kBo); },
       CastScreenT<MeetData>::kType, false},
      // The camera page takes a camera change: its tile opens at the size.
      {"a camera change from the chairman", [&] { CameraChangedT<MeetData> c; c.value = 352; Deliver(c, kAnn, kSelf); },
       CameraChangedT<MeetData>::kType, true, [&] { return View().CameraShare().Tile().GetVideoSize() == 352; }},
      {"a camera change from a member about another", [&] { CameraChangedT<MeetData> c; c.value = 176; Deliver(c, kBo, kSelf); },
       CameraChangedT<MeetData>::kType, false, [&] { return View().CameraShare().Tile().GetVideoSize() == 176; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page_->events.clear();
    c.deliver();
    EXPECT_EQ(c.reached ? c.reached() : PageSaw(c.type), c.taken);
  }
  EXPECT_FALSE(log_.Find(L"CMeetView::OnEvent()", L"Dropped BanTime from user[4]: not entitled").empty());

  // The meeting's state is the meeting server's alone.
  MeetChangedT<MeetData> forged;
  forged.chairman = kBo;
  Deliver(forged, kBo);
  EXPECT_EQ(View().GetConnectInfo().chairmanId, static_cast<uint32_t>(kAnn));
  MemberJoinAckT<MeetData> ack;
  Deliver(ack, kBo, kSelf);
  EXPECT_EQ(View().Members().Size(), 3u);
}

TEST_F(MeetDispatch, AForceLeaveClosesTheWindowOfTheMemberItNamesAndKeepsAPlainMemberOut) {
  const struct {
    const char* name;
    int role;
    int sender;
    int named;
    bool closes;
    bool denied;
  } cases[] = {
      {"a member, by the chairman", MeetRoles::kMember, kAnn, kSelf, true, true},
      {"an assistant, by the chairman", MeetRoles::kAssistant, kAnn, kSelf, true, false},
      {"a member, by a plain member", MeetRoles::kMember, kBo, kSelf, false, false},
      {"another member", MeetRoles::kMember, kAnn, kBo, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JoinClass(c.role);
    const int meeting = MeetingId();
    ForceLeaveT<MeetData> force;
    force.user_id = c.named;
    force.reason = L"talking in class";
    Deliver(force, c.sender, c.named);
    CoreTest::Pump();  // the frame's close comes through the core's queue
    EXPECT_EQ(!IsWindow(Frame()), c.closes);
    const std::wstring denied = directory.Meeting(meeting).info.denied;
    EXPECT_EQ(denied.find(std::to_wstring(kSelf)) != std::wstring::npos, c.denied) << denied;
    if (c.closes) {
      EXPECT_FALSE(log_.Find(L"CMeetView::OnMeetData_ForceLeave()", L"Reason: talking in class").empty());
    }
    page_.reset();
    if (IsWindow(Frame())) CloseWindow();
    TakeNotices();
  }
}

TEST_F(MeetDispatch, TheChairmanOnlyHandsOutTheChairToThoseWhoAppliedOnce) {
  JoinClass();
  ApplyChairmanT<MeetData> apply;
  Deliver(apply, kBo, kAnn);
  EXPECT_TRUE(View().Applicants().empty()) << "only the chairman takes applications";
  EXPECT_FALSE(log_.Find(L"CMeetView::OnMeetData_ApplyChairman()",
                         L"No Access to Authorize Chairman Application:[curchairman: 7 - MYID:42]").empty());

  Change(kSelf, MeetRoles::kDraw, {});
  TakeNotices();
  Deliver(apply, kBo, kSelf);
  Deliver(apply, kBo, kSelf);
  EXPECT_EQ(View().Applicants(), std::vector<int>{kBo});
  const auto notices = TakeNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], Replaced(Text(L"MSG_MEET_APPLYCHAIRMAN"), L"%USERNAME%", L"user 4"));

  Command("MEET_MENU_GRANTCHAIRMAN", HTMLCMD_POPUP_REQUEST);
  const auto items = Find("MEET_MENU_GRANTCHAIRMAN").find_all("li");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].attribute("id"), L"MENUITEM_APPLYER_4");
  EXPECT_EQ(items[0].text(), L"(4)\tuser 4");
  View().OnMenuItemClick(Find("MEET_MENU_GRANTCHAIRMAN"), items[0]);
  ASSERT_TRUE(PumpUntil([&] { return !Sent<SetChairmanT<MeetData>>().empty(); }));
  EXPECT_EQ(Sent<SetChairmanT<MeetData>>().back().user_id, kBo);
}

TEST_F(MeetDispatch, LayoutCommandsNeedTheirNumberAndALayoutIsTakenOnlyFromTheChairman) {
  JoinClass();
  const struct {
    const char* id;
    LRESULT result;
    int layout;
  } commands[] = {{"CMD_LAYOUT_0", 0, 1}, {"CMD_LAYOUT_", 0, 1}, {"CMD_LAYOUT_x", 0, 1}, {"CMD_LAYOUT_2", 1, 2}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Command(c.id, HTMLCMD_COMMAND), c.result);
    EXPECT_EQ(View().Layout(), c.layout);
  }
  LayoutT<MeetData> layout;
  layout.layout = 3;
  Deliver(layout, kBo);
  EXPECT_EQ(Body("layout"), L"2") << "not from the chairman";
  Deliver(layout, kAnn);
  EXPECT_EQ(Body("layout"), L"3");
  EXPECT_TRUE(Sent<LayoutT<MeetData>>().empty()) << "only the chairman sends layouts";
}

TEST_F(MeetDispatch, TabsOfPagesNotShownAreMarkedUntilOpened) {
  JoinClass();
  MeetMessageT<MeetData> line;
  Deliver(line, kBo);
  EXPECT_EQ(Find("TAB_CHAT").attribute("message"), L"") << "the chat tab is the one shown";
  MeetQuestionsT<MeetData> none;
  Deliver(none, kBo);
  EXPECT_EQ(Find("TAB_QUESTION").attribute("message"), L"");
  MeetQuestionT<MeetData> question;
  Deliver(question, kBo);
  EXPECT_EQ(Find("TAB_QUESTION").attribute("message"), L"true");
  View().OnElementExpanded(Find("TAB_QUESTION"), TRUE);
  EXPECT_EQ(Find("TAB_QUESTION").attribute("message"), L"false");
}

// The ticks of timer 1500 on which the window did `what` (a line it logs as it does it).
std::vector<int> TicksOf(MeetDispatch& test, int ticks, const std::function<size_t()>& done) {
  std::vector<int> on;
  for (int tick = 1; tick <= ticks; ++tick) {
    const size_t before = done();
    test.Step();
    if (done() > before) on.push_back(tick);
  }
  return on;
}

TEST_F(MeetDispatch, WhileNotJoinedTheMeetingServerIsAskedAgainEveryFiveSeconds) {
  UseManualClock();
  ASSERT_TRUE(Open(17));
  const auto joins = [&] { return log_.Find(L"CMeetClient::Message_Joinconf").size(); };
  EXPECT_EQ(TicksOf(*this, 16, joins), (std::vector<int>{5, 10, 15}));
  EXPECT_TRUE(PumpUntil([&] { return meeting_.Joins() == 4; })) << "each reached the meeting server";
  EXPECT_EQ(Find("CTRL_NETSTATE").attribute("vl"), L"4");
}

TEST_F(MeetDispatch, AJoinedPrivateMeetingBeatsOnTheFirstAndEvery45thTick) {
  UseManualClock();
  ASSERT_TRUE(Open(17));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  const auto beats = [&] { return log_.Find(L"CMeetClient::SendMcuHeartbeat()").size(); };
  EXPECT_EQ(TicksOf(*this, 91, beats), (std::vector<int>{1, 46, 91}));
  EXPECT_TRUE(PumpUntil([&] { return meeting_.Heartbeats() == 3; }));
}

TEST_F(MeetDispatch, TheMediaServerListConnectsTheLinksItNames) {
  const struct {
    const char* name;
    std::vector<std::pair<const wchar_t*, std::string>> servers;
    int state;
  } cases[] = {
      {"audio and video, with an entry that does not parse",
       {{L"caud", meeting_.AudioNetwireAddress().ToString()},
        {L"TAUD", meeting_.AudioNetwireAddress().ToString()},
        {L"CVID", "no address"},
        {L"CVID", meeting_.VideoNetwireAddress().ToString()}},
       4},
      {"the data server alone", {{L"CDAT", meeting_.VideoNetwireAddress().ToString()}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JoinClass();
    MediaServerListT<MeetData> list;
    for (const auto& [kind, address] : c.servers) {
      MediaServerObjectT<SmartData::IData> entry;
      entry.kind = kind;
      entry.address.assign(address.begin(), address.end());
      list.servers.push_back(entry);
    }
    Deliver(list, 0, kSelf);
    // The links connect while the window handles the list.
    EXPECT_EQ(View().GetConnectState(), c.state);
    EXPECT_TRUE(PageSaw(MediaServerListT<MeetData>::kType));
    page_.reset();
    CloseWindow();
    TakeNotices();
  }
  EXPECT_FALSE(log_.Find(L"CMeetView::OnMeetData_MediaServerList()", L"CVID Invalid Address!: no address").empty());
}

TEST_F(MeetDispatch, TheClassCommandsAskTheMeetingServerForTheUser) {
  JoinClass(MeetRoles::kAssistant);
  Command("BTN_START", HTMLCMD_BUTTON_CLICK);
  Command("CMD_APPLYMIC", HTMLCMD_COMMAND);
  Command("CMD_DRAW", HTMLCMD_COMMAND);  // not the chairman: no mode
  ASSERT_TRUE(PumpUntil([&] { return Sent<TryforMicT<MeetData>>().size() == 1; }));
  ASSERT_EQ(Sent<SetChairmanT<MeetData>>().size(), 1u);
  EXPECT_EQ(Sent<SetChairmanT<MeetData>>()[0].user_id, kSelf);
  EXPECT_EQ(Sent<TryforMicT<MeetData>>()[0].user_id, kSelf);
  EXPECT_TRUE(Sent<SetMeetModeT<MeetData>>().empty());

  Change(kSelf, MeetRoles::kDraw, {});
  Command("MENUITEM_MODE_PPT", HTMLCMD_MENU_ITEM);
  Command("CMD_DESKTOP_START", HTMLCMD_BUTTON_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return !Sent<SetMeetModeT<MeetData>>().empty(); }));
  EXPECT_EQ(Sent<SetMeetModeT<MeetData>>().back().meet_mode, MeetRoles::kSlides);
  EXPECT_EQ(Body("desktop"), L"start");
  // The screen page takes it: the chairman is asked before the desktop is shown.
  const std::vector<std::wstring> questions = TakeQuestions();
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions.back(), GetLanguageTable().GetText(L"MSGBOX_SHARE_DESKTOP"));
}

}  // namespace
}  // namespace MeetWindowTest
