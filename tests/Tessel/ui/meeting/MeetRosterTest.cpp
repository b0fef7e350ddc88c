// The roster, the chair and the microphones: what the join's answer, the members' joins and
// leaves and the meeting's changes make of the roster and the queue, the change events the pages
// follow, what the window shows of them, the chair a new chairman sets up, the mode and the class
// clock, the private meeting's chair, and the volumes.
#include <gtest/gtest.h>

#include "Common/TextUtil.h"
#include "MeetWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/htmlayout/Slider.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using CoreTest::PumpUntil;

class MeetRoster : public Fixture {
 protected:
  std::wstring TextOf(const char* id) const { return Find(id).text(); }
  static MeetMemberT<SmartData::IData> Record(int id, const std::wstring& name) {
    MeetMemberT<SmartData::IData> record;
    record.user_id = id;
    record.name = name;
    record.account = L"acc" + std::to_wstring(id);
    record.profile_text = L"profile " + name;
    return record;
  }
};

TEST_F(MeetRoster, TheJoinsAnswerBuildsTheRosterTheQueueAndWhatTheWindowShows) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3, 0, L"Ann"}, {kBo, 2, 1, L"Bo"}}, 2);
  EXPECT_TRUE(View().Joined());
  EXPECT_EQ(View().Members().Ids(), (std::vector<int>{kSelf, kAnn, kBo}));
  EXPECT_EQ(View().MicHolders(), (std::vector<int>{kAnn, kBo}));
  const ConfMemberPtr ann = View().Members().Find(kAnn), bo = View().Members().Find(kBo);
  const ConfMemberPtr self = View().Members().Find(kSelf);
  ASSERT_TRUE(ann && bo && self);
  EXPECT_EQ(ann->displayName, L"[" + Text(L"MEMBERTREE_CATA_MASTER") + L"]Ann");
  EXPECT_EQ(bo->displayName, L"[" + Text(L"MEMBERTREE_CATA_ASSIST") + L"]Bo");
  EXPECT_EQ(bo->micPosition, 1);
  EXPECT_EQ(ann->mediaFlags, ConfMember::kMicrophoneOn | ConfMember::kCameraOn);
  EXPECT_EQ(self->mediaFlags, ConfMember::kMicrophoneOn) << "the own camera waits for [media] autovideo";
  EXPECT_EQ(View().PartnerId(), 0) << "only a private meeting has a partner";
  EXPECT_EQ(TextOf("TEXT_MEMBERS"), Replaced(Text(L"CAPTION_MEMBERS"), L"%NUMBER%", L"3"));
  EXPECT_EQ(TextOf("TEXT_CAST"), Replaced(Text(L"CAPTION_CAST"), L"%NUMBER%", L"3"));
  EXPECT_NE(Body("mic"), L"on") << "no microphone: nothing changed";
  EXPECT_EQ(Body("host"), L"false");
}

TEST_F(MeetRoster, TheQueueHoldsOnlyMembersEachAtItsPlaceAmongThem) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}});
  Change(kAnn, 0, {kBo, 99, kSelf}, 1);
  EXPECT_EQ(View().MicHolders(), (std::vector<int>{kBo, kSelf}));
  EXPECT_EQ(View().Members().Find(kBo)->micPosition, 0);
  EXPECT_EQ(View().Members().Find(kSelf)->micPosition, 1);
  EXPECT_EQ(View().Members().Find(kAnn)->micPosition, -1);
  EXPECT_EQ(Body("mic"), L"on");
  EXPECT_EQ(Body("micwait"), L"true") << "second in a queue of one microphone";
  Change(kAnn, 0, {kSelf, kBo}, 1);
  EXPECT_EQ(Body("micwait"), L"false");
}

TEST_F(MeetRoster, ThePagesSeeMeetChangingBeforeMeetChangedWithTheSameFlags) {
  ASSERT_TRUE(Open(5));
  TestPage page(View(), 7);
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  page.events.clear();
  Change(kAnn, MeetRoles::kDraw, {kAnn});
  // What the tiles post on the change (MicHolderChanged) comes after both.
  ASSERT_GE(page.events.size(), 2u);
  EXPECT_EQ(std::vector<UINT>(page.events.begin(), page.events.begin() + 2),
            (std::vector<UINT>{UI::MeetChangingT<UI::UiData>::kType, UI::MeetChangedT<UI::UiData>::kType}));
}

TEST_F(MeetRoster, ANewChairmanOfAClassWithoutModeStartsTheWhiteboardAndTheFirstLayout) {
  const struct {
    const char* name;
    int mode;
    bool setsUp;
  } cases[] = {{"no mode", MeetRoles::kNone, true}, {"slides shown", MeetRoles::kSlides, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(5, MeetRoles::kMaster));
    const size_t layouts = Sent<LayoutT<MeetData>>().size(), modes = Sent<SetMeetModeT<MeetData>>().size();
    Join(kAnn, c.mode, {{kSelf, 3}, {kAnn, 2}});
    Change(kSelf, c.mode, {});
    EXPECT_EQ(Body("host"), L"true");
    if (c.setsUp) {
      ASSERT_TRUE(PumpUntil([&] { return Sent<LayoutT<MeetData>>().size() > layouts; }));
      EXPECT_EQ(Sent<LayoutT<MeetData>>().back().layout, 1);
      ASSERT_EQ(Sent<SetMeetModeT<MeetData>>().size(), modes + 1);
      EXPECT_EQ(Sent<SetMeetModeT<MeetData>>().back().meet_mode, MeetRoles::kDraw);
    } else {
      EXPECT_EQ(Sent<SetMeetModeT<MeetData>>().size(), modes);
    }
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MeetRoster, MembersJoinOnceAndLeaveAndAPrivateMeetingAsksToCloseWhenThePartnerLeaves) {
  for (int kind : {5, 17}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(Open(kind));
    Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
    MemberJoinT<MeetData> join;
    join.member = Record(kBo, L"Bo");
    Deliver(join, kBo);
    join.member = Record(kBo, L"Bo Lee");
    join.member.role = 3;
    Deliver(join, kBo);
    const ConfMemberPtr bo = View().Members().Find(kBo);
    ASSERT_TRUE(bo);
    EXPECT_EQ(bo->name, L"Bo Lee");
    EXPECT_EQ(bo->role, 0) << "a known member keeps what it joined with";
    EXPECT_EQ(View().Members().Ids(), (std::vector<int>{kSelf, kAnn, kBo}));
    if (kind != 17) {
      EXPECT_EQ(TextOf("TEXT_MEMBERS"), Replaced(Text(L"CAPTION_MEMBERS"), L"%NUMBER%", L"3"));
    }
    TakeQuestions();
    answer_ = IDCANCEL;
    MemberLeaveT<MeetData> leave;
    Deliver(leave, kAnn);
    EXPECT_EQ(View().Members().Ids(), (std::vector<int>{kSelf, kBo}));
    EXPECT_EQ(TakeQuestions(), kind == 17 ? std::vector<std::wstring>{Text(L"MSGBOX_MODE_CLOSE")}
                                          : std::vector<std::wstring>{});
    Deliver(leave, 99);  // a stranger's leave changes nothing
    EXPECT_TRUE(TakeQuestions().empty());
    CloseWindow();
    TakeNotices();
  }
}

// The share card shows the lesson until a mode is chosen, then the mode's page; the whiteboard
// mode shares documents too, the whiteboard a click on its tab away.
TEST_F(MeetRoster, EachModeShowsItsSharePage) {
  const char* const slots[] = {"CTRL_STARTPAGE", "CTRL_WHITEBOARD", "CTRL_DOCSHARE",
                               "CTRL_DESKTOP",   "CTRL_CAMERA",     "CTRL_PPT"};
  const auto shown = [&] {
    std::vector<std::string> visible;
    for (const char* slot : slots) {
      if (Find(slot).visible()) visible.push_back(slot);
    }
    return visible;
  };
  const struct {
    int mode;
    const char* page;
  } cases[] = {{MeetRoles::kNone, "CTRL_STARTPAGE"}, {MeetRoles::kDraw, "CTRL_DOCSHARE"},
               {MeetRoles::kDesktop, "CTRL_DESKTOP"}, {MeetRoles::kCamera, "CTRL_CAMERA"},
               {MeetRoles::kSlides, "CTRL_PPT"},      {MeetRoles::kPlayer, "CTRL_DOCSHARE"}};
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Change(kAnn, c.mode, {});
    EXPECT_EQ(shown(), std::vector<std::string>{c.page});
    EXPECT_EQ(Find("TAB_WHITEBOARD").visible(), c.mode == MeetRoles::kDraw) << "the switch of the whiteboard mode";
  }
  Change(kAnn, MeetRoles::kDraw, {});
  const RECT tab = Find("TAB_WHITEBOARD").get_location(ROOT_RELATIVE | BORDER_BOX);
  ASSERT_LT(tab.left, tab.right);
  const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  SendMessageW(View().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(View().m_hWnd, WM_LBUTTONUP, 0, at);
  CoreTest::Pump();
  EXPECT_EQ(shown(), std::vector<std::string>{"CTRL_WHITEBOARD"});
}

TEST_F(MeetRoster, TheModeShowsAndTheClassClockRunsFromTheFirstSharedMode) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  TimeStampT<MeetData> stamp;
  stamp.start_time = 1700000000;
  Deliver(stamp, 0);
  EXPECT_EQ(View().GetMeetClock(), 1700000000u) << "the meeting's start until the class starts";
  EXPECT_EQ(Body("mode"), L"none");
  Change(kAnn, MeetRoles::kCamera, {});
  EXPECT_EQ(Body("mode"), L"camera");
  Advance(3000);
  EXPECT_EQ(TextOf("CTRL_STATUS"), L"00:00:03");
  EXPECT_EQ(View().GetMeetClock(), 1700000003u);
  Change(kAnn, MeetRoles::kNone, {});
  Change(kAnn, MeetRoles::kDraw, {});
  Advance(1000);
  EXPECT_EQ(TextOf("CTRL_STATUS"), L"00:00:04") << "the clock starts once";
  answer_ = IDCANCEL;
  TakeQuestions();
  Change(kAnn, MeetRoles::kEnded, {});
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSGBOX_MODE_CLOSE")});
  EXPECT_TRUE(IsWindow(Frame()));
}

TEST_F(MeetRoster, APrivateMeetingTakesTheChairOrAMicrophoneASecondAfterJoining) {
  UseManualClock();
  const struct {
    const char* name;
    int chairman;
  } cases[] = {{"nobody has the chair", 0}, {"the partner has it", kAnn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t chairs = Sent<SetChairmanT<MeetData>>().size(), mics = Sent<TryforMicT<MeetData>>().size();
    ASSERT_TRUE(Open(17));
    Join(c.chairman, 0, {{kSelf, 1}, {kAnn, 1}});
    EXPECT_EQ(View().PartnerId(), kAnn);
    Advance(1000);
    if (c.chairman == 0) {
      ASSERT_TRUE(PumpUntil([&] { return Sent<SetChairmanT<MeetData>>().size() > chairs; }));
      EXPECT_EQ(Sent<SetChairmanT<MeetData>>().back().user_id, kSelf);
    } else {
      ASSERT_TRUE(PumpUntil([&] { return Sent<TryforMicT<MeetData>>().size() > mics; }));
      EXPECT_EQ(Sent<TryforMicT<MeetData>>().back().user_id, kSelf);
    }
    CloseWindow();
    TakeNotices();
  }
}

TEST_F(MeetRoster, TheVolumesShowTheirLevelAndMuteAndTheMenuTheMicrophonesLevel) {
  ASSERT_TRUE(Open(5));
  const struct {
    bool microphone;
    int level;
    bool mute;
    const wchar_t* shown;
    const wchar_t* state;
  } cases[] = {
      {true, 120, false, L"120", L"open"},  {true, 120, true, L"0", L"close"},
      {false, 0, false, L"0", L"open"},     {false, 90, true, L"0", L"close"},
  };
  for (const auto& c : cases) {
    if (c.microphone) {
      View().SetMicVolume(c.level, c.mute);
    } else {
      View().SetSpeakerVolume(c.level, c.mute);
    }
    EXPECT_EQ(Find(c.microphone ? "CMD_MIC_VOLUME" : "CMD_SPEAKER_VOLUME").attribute("vl"), c.shown);
    EXPECT_EQ(Find(c.microphone ? "CMD_MIC_MUTE" : "CMD_SPEAKER_MUTE").attribute("st"), c.state);
  }
  htmlayout::set_slider_value(Find("SLIDER_MIC"), 0, false);
  Command("MEET_MENU_VOLUME", HTMLCMD_POPUP_REQUEST);
  EXPECT_EQ(htmlayout::slider_value(Find("SLIDER_MIC")), 120) << "the level remembered while muted";
  htmlayout::set_slider_value(Find("SLIDER_MIC"), 0, true);
  EXPECT_EQ(Find("CMD_MIC_MUTE").attribute("st"), L"close") << "the slider at 0 mutes";
}

}  // namespace
}  // namespace MeetWindowTest
