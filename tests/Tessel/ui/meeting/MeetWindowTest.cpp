// The meeting window's life: its page by meeting kind with the start page in its slot, the leave
// question and what the chairman's leaving stores, what it tells the core as it closes, and the
// close 10 s after a refused connect.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "MeetWindowFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

using CoreTest::Pump;
using CoreTest::PumpUntil;

class MeetWindow : public Fixture {};

TEST_F(MeetWindow, EachKindLoadsItsPageWithTheStartPageInItsSlot) {
  const struct {
    int kind;
    int role;
    const wchar_t* file;
    const wchar_t* title;
    const wchar_t* roleName;
  } cases[] = {
      {16, MeetRoles::kMember, L"meet_public.htm", L"Public class", L"member"},
      {17, MeetRoles::kMember, L"meet_private.htm", L"Private meeting", L"member"},
      {1, MeetRoles::kAssistant, L"meet.htm", L"Classroom", L"assistant"},
      {5, MeetRoles::kMaster, L"meet.htm", L"Classroom", L"master"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(Open(c.kind, c.role));
    EXPECT_EQ(View().GetHtmlFile(), c.file);
    EXPECT_EQ(View().GetRootElement().find_first("title").text(), c.title);
    EXPECT_EQ(Body("role"), c.roleName);
    EXPECT_EQ(View().GetCaption(), Replaced(Text(L"CAPTION_MEET"), L"%MEETNAME%", L"Physics"));
    // Connected, the hidden window comes forward.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Frame()) != FALSE; }));
    HWND start = View().StartPage().m_hWnd;
    ASSERT_TRUE(IsWindow(start));
    EXPECT_EQ(GetParent(start), View().m_hWnd) << "placed into its element of the page";
    EXPECT_EQ(GetDlgCtrlID(start), 1519);
    CloseWindow();
  }
  EXPECT_NE(CMeetView::kQuestionControl, CMeetView::kStartPageControl) << "the two pages are told apart";
}

TEST_F(MeetWindow, TheLeaveQuestionFollowsKindAndChairAndTheChairmanStoresTheContext) {
  const struct {
    const char* name;
    int kind;
    int role;
    int chairman;
    const wchar_t* question;
  } cases[] = {
      {"a member", 5, MeetRoles::kMember, kAnn, L"MSGBOX_MEET_EXIT"},
      {"the chairman", 5, MeetRoles::kMaster, kSelf, L"MSGBOX_MEET_SAVEEXIT"},
      {"a private meeting", 17, MeetRoles::kMember, kAnn, L"MSGBOX_MEET_PRIVATE_EXIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.kind, c.role));
    Join(c.chairman, 0, {{kSelf, c.role}, {kAnn, MeetRoles::kMaster}});
    TestPage page(View(), 2);
    TakeQuestions();

    answer_ = IDCANCEL;
    PostMessageW(Frame(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(c.question)});
    EXPECT_TRUE(IsWindow(Frame())) << "Cancel keeps the window";
    ASSERT_FALSE(page.events.empty());
    EXPECT_EQ(page.events.back(), static_cast<UINT>(UI::CloseQueryT<UI::UiData>::kType)) << "offered to the pages";

    answer_ = IDOK;
    const int id = MeetingId();
    WhileClockMoves([&] {
      PostMessageW(Frame(), WM_CLOSE, 0, 0);
      PumpUntil([&] { return !IsWindow(Frame()); });
    });
    EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(c.question)});
    const bool chairman = c.chairman == kSelf;
    const std::wstring folder = GetUserDataFolder(kSelf, L"Temp") + L"local_context/" + std::to_wstring(id) + L"/";
    EXPECT_EQ(page.paths, chairman ? std::vector<std::wstring>{folder} : std::vector<std::wstring>{});
    const auto closed = TakeClosed();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].store_context, chairman);
    TakeNotices();
  }
}

TEST_F(MeetWindow, ItTellsTheCoreItsMeetingDurationAndThePartnerOnlyInAPrivateMeeting) {
  UseManualClock();
  const struct {
    const char* name;
    int kind;
    bool classStarts;
    int partner;
    int duration;
  } cases[] = {
      {"a private meeting", 17, false, kAnn, 0},
      {"a class before its clock started", 5, false, 0, 0},
      {"a class five seconds in", 5, true, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.kind, MeetRoles::kMember));
    Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
    if (c.classStarts) {
      Change(kAnn, MeetRoles::kDraw, {});
      Advance(5000);
    }
    const int id = MeetingId();
    CloseWindow();
    const auto closed = TakeClosed();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].meet_id, id);
    EXPECT_EQ(closed[0].kind, c.kind);
    EXPECT_EQ(closed[0].peer_id, c.partner);
    EXPECT_EQ(closed[0].duration, c.duration);
    EXPECT_FALSE(closed[0].store_context);
    TakeNotices();
  }
}

TEST_F(MeetWindow, ARefusedConnectSaysSoAndClosesTheWindowTenSecondsLater) {
  // A port nobody listens on.
  const int refusing = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &length);
  TestServers::DirectoryMeeting meeting;
  meeting.info.name = L"Physics";
  meeting.info.kind = 17;
  const std::wstring mcu = L"127.0.0.1:" + std::to_wstring(ntohs(address.sin_port));
  meeting.info.server_entry =
      L"<R><Entry mcu_addr=\"" + mcu + L"\" audio_addr=\"127.0.0.1:9\" video_addr=\"127.0.0.1:9\"/></R>";
  const int id = directory.AddMeeting(meeting);

  UseManualClock();
  ASSERT_TRUE(OpenMeeting(id));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_NETDOWN")});
  EXPECT_FALSE(IsWindowVisible(Frame()));
  Advance(9900);
  EXPECT_TRUE(IsWindow(Frame()));
  WhileClockMoves([&] { EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Frame()); })); });
  EXPECT_EQ(TakeClosed().size(), 1u);
  close(refusing);
}

}  // namespace
}  // namespace MeetWindowTest
