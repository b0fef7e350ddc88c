// The screen page in the meeting window on the client's state, over the real cast library and the
// cast test server: the buttons and the window's commands, the chairman's desktop and application
// shares, the casts a member watches, and what ends each. Sharing the screen itself runs on an X
// screen of the test's own.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "SlideCastFixture.h"
#include "Tessel/KivoCast2/CastFixture.h"
#include "Tessel/KivoCast2/RTPSession.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/meet/MeetMessagesShare.h"
#include "support/VirtualScreen.h"

namespace SlideCastTest {
namespace {

using namespace MEET;
using CoreTest::PumpUntil;

typedef CastScreenT<MeetData> CastScreen;
typedef StopCastScreenT<MeetData> StopCastScreen;

class ScreenSharePage : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    picker_ = GetScreenTools().pickWindow;
    GetScreenTools().pickWindow = [this](HWND* picked) {
      ++picks_;
      *picked = pick_;
      return pick_ != nullptr;
    };
    pick_ = window_;
    Change(kSelf, MeetRoles::kDesktop, {});
  }
  void TearDown() override {
    GetScreenTools().pickWindow = picker_;
    Fixture::TearDown();
  }

  CMeetPage_ScreenShare& Page() const { return View().ScreenShare(); }
  std::wstring PageBody(const char* attribute) const {
    return Page().GetRootElement().find_first("body").attribute(attribute);
  }
  // A click on the page's button of that id.
  void Click(const char* id) {
    HtmlCommandRecord record{};
    record.window = Page().m_hWnd;
    record.code = HTMLCMD_BUTTON_CLICK;
    Platform::Utf8ToWide(id).copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
    record.element = Page().GetRootElement().find_first("[id='%s']", id);
    SendMessageW(Page().m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
  }
  template <class Event>
  void Post() {
    Event event;
    Deliver(event);
    CoreTest::Pump();
  }
  // The records of that kind the meeting server got, once there are `count`.
  template <class Record>
  std::vector<Record> SentOnce(size_t count) {
    PumpUntil([&] { return Sent<Record>().size() >= count; });
    return Sent<Record>();
  }
  // The page presents the test's window as an application share; its session.
  int ShareWindow() {
    Post<UI::AppShareT<UI::UiData>>();
    return Page().Cast().SessionId();
  }
  // A cast of `sender`'s at `address`.
  void Announce(int sender, int session, const std::wstring& address) {
    CastScreen cast;
    cast.user_id = sender;
    cast.cast_session = session;
    cast.cast_address = address;
    Deliver(cast, sender);
  }
  std::wstring CastServerText() const { return Platform::Utf8ToWide(castServer_.Address().ToString()); }
  // The chairman becomes another member without the change's events, as when his cast is
  // delivered before them.
  void ChairWithoutEvents(int chairman) {
    MeetConnectInfo info = View().GetConnectInfo();
    info.chairmanId = static_cast<uint32_t>(chairman);
    View().SetConnectInfo(info);
  }

  HWND pick_ = nullptr;
  int picks_ = 0;

 private:
  std::function<bool(HWND*)> picker_;
};

// Sharing the screen itself: an X screen of the test's own, made before the first window.
class ScreenSharePageOnScreen : public ScreenSharePage {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    onScreen_ = true;
    ScreenSharePage::SetUp();
  }
  void TearDown() override {
    if (onScreen_) ScreenSharePage::TearDown();
  }

 private:
  bool onScreen_ = false;
};

TEST_F(ScreenSharePage, EachButtonPostsItsEventAndTheStartAndDesktopButtonsTheSame) {
  answer_ = IDCANCEL;
  pick_ = nullptr;
  const struct {
    const char* id;
    size_t questions;
    int picks;
    const wchar_t* desktop;  // the window's body attribute once the event went by
    bool autosize;
  } cases[] = {
      {"BTN_START", 1, 0, L"start", true},  {"BTN_DESKTOP", 1, 0, L"start", true},
      {"BTN_STOP", 0, 0, L"stop", true},    {"BTN_APPLICATION", 0, 1, L"stop", true},
      {"BTN_AUTOSIZE", 0, 0, L"stop", false}, {"BTN_AUTOSIZE", 0, 0, L"stop", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    picks_ = 0;
    Click(c.id);
    const std::vector<std::wstring> questions = TakeQuestions();
    ASSERT_EQ(questions.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(questions[0], GetLanguageTable().GetText(L"MSGBOX_SHARE_DESKTOP"));
    }
    EXPECT_EQ(picks_, c.picks);
    EXPECT_EQ(Body("desktop"), c.desktop);
    EXPECT_EQ(Page().Autosize(), c.autosize);
  }
  EXPECT_FALSE(Page().Cast().HasSession()) << "declined and cancelled, nothing is cast";
}

TEST_F(ScreenSharePage, AMembersShareButtonsCastNothing) {
  Change(kAnn, MeetRoles::kDesktop, {});
  Click("BTN_DESKTOP");
  Click("BTN_APPLICATION");
  EXPECT_TRUE(TakeQuestions().empty());
  EXPECT_EQ(picks_, 0);
  EXPECT_FALSE(Page().Cast().HasSession());
  EXPECT_EQ(castServer_.Joins(), 0);
}

TEST_F(ScreenSharePageOnScreen, TheDesktopIsCastOnceConfirmedWithTheMeetingHiddenUntilTheBarStopsIt) {
  Post<UI::DesktopShareT<UI::UiData>>();
  ASSERT_EQ(TakeQuestions().size(), 1u);
  const int session = Page().Cast().SessionId();
  ASSERT_GT(session, 0);
  EXPECT_EQ(Page().Cast().CapturedWindow(), GetDesktopWindow());
  EXPECT_TRUE(WaitForMembers(session, 1));
  const std::vector<CastScreen> sent = SentOnce<CastScreen>(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(HeaderExtra(sent[0]), 0);
  EXPECT_EQ(sent[0].cast_session, session);
  EXPECT_EQ(PageBody("share"), L"start");
  EXPECT_FALSE(IsWindowVisible(Frame()));
  HWND bar = Page().RecorderBar();
  ASSERT_TRUE(IsWindow(bar));

  // A second share while one runs asks nothing and changes nothing.
  Post<UI::DesktopShareT<UI::UiData>>();
  Post<UI::AppShareT<UI::UiData>>();
  EXPECT_TRUE(TakeQuestions().empty());
  EXPECT_EQ(picks_, 0);
  EXPECT_EQ(Page().Cast().SessionId(), session);

  Post<UI::StopShareT<UI::UiData>>();
  EXPECT_FALSE(Page().Cast().HasSession());
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_TRUE(IsWindowVisible(Frame()));
  EXPECT_EQ(PageBody("share"), L"stop");
  const std::vector<StopCastScreen> stops = SentOnce<StopCastScreen>(1);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].cast_session, session);
  EXPECT_TRUE(WaitForMembers(session, 0));
}

TEST_F(ScreenSharePageOnScreen, ADeclinedDesktopShareCastsNothingAndHidesNothing) {
  answer_ = IDCANCEL;
  ShowWindow(Frame(), SW_SHOW);
  Post<UI::DesktopShareT<UI::UiData>>();
  EXPECT_EQ(TakeQuestions().size(), 1u);
  EXPECT_FALSE(Page().Cast().HasSession());
  EXPECT_TRUE(IsWindowVisible(Frame()));
  EXPECT_EQ(castServer_.Joins(), 0);
}

TEST_F(ScreenSharePageOnScreen, AnApplicationWindowIsCastFromTheCanvasAndGoesBackWhereItWasAfterwards) {
  RECT before{};
  GetWindowRect(window_, &before);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  const int session = ShareWindow();
  ASSERT_GT(session, 0);
  EXPECT_EQ(picks_, 1);
  EXPECT_EQ(::GetParent(window_), Page().Canvas()) << "the canvas holds the shared window";
  EXPECT_EQ(Page().Cast().CapturedWindow(), window_);
  EXPECT_TRUE(IsWindowVisible(Frame())) << "the meeting shows again once the window is picked";
  EXPECT_TRUE(WaitForMembers(session, 1));
  ASSERT_EQ(SentOnce<CastScreen>(1).size(), 1u);

  Page().CloseSession();
  EXPECT_EQ(::GetParent(window_), nullptr);
  RECT after{};
  GetWindowRect(window_, &after);
  EXPECT_EQ(std::vector<LONG>({after.left, after.top, after.right, after.bottom}),
            std::vector<LONG>({before.left, before.top, before.right, before.bottom}));
  EXPECT_EQ(GetWindowLongPtrW(window_, GWL_STYLE), style);
  EXPECT_EQ(SentOnce<StopCastScreen>(1).size(), 1u);
  EXPECT_TRUE(WaitForMembers(session, 0));
}

TEST_F(ScreenSharePageOnScreen, NoPickedWindowCastsNothingAndShowsTheMeetingAgain) {
  pick_ = nullptr;
  EXPECT_EQ(ShareWindow(), 0);
  EXPECT_EQ(picks_, 1);
  EXPECT_TRUE(IsWindowVisible(Frame()));
  EXPECT_EQ(castServer_.Joins(), 0);
}

TEST_F(ScreenSharePageOnScreen, LosingTheChairOrLeavingTheDesktopModeStopsTheShare) {
  const struct {
    const char* what;
    int chairman, mode;
  } cases[] = {{"the chair to Ann", kAnn, MeetRoles::kDesktop}, {"the whiteboard mode", kSelf, MeetRoles::kDraw}};
  size_t stops = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Change(kSelf, MeetRoles::kDesktop, {});
    ASSERT_GT(ShareWindow(), 0);
    Change(c.chairman, c.mode, {});
    EXPECT_FALSE(Page().Cast().HasSession());
    EXPECT_EQ(Body("desktop"), L"stop") << "the stop went by the window";
    EXPECT_EQ(::GetParent(window_), nullptr);
    EXPECT_EQ(SentOnce<StopCastScreen>(++stops).size(), stops);
  }
}

TEST_F(ScreenSharePageOnScreen, ACastArrivingWhileThePagePresentsEndsTheOwnShareFirst) {
  const int own = ShareWindow();
  ASSERT_GT(own, 0);
  ChairWithoutEvents(kAnn);
  Announce(kAnn, 901, CastServerText());
  const std::vector<StopCastScreen> stops = SentOnce<StopCastScreen>(1);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].cast_session, own);
  EXPECT_EQ(Page().Cast().SessionId(), 901);
  EXPECT_EQ(Page().Cast().CapturedWindow(), nullptr);
  EXPECT_EQ(::GetParent(window_), nullptr);
  EXPECT_TRUE(WaitForMembers(901, 1));
  EXPECT_TRUE(WaitForMembers(own, 0));
}

TEST_F(ScreenSharePage, OnlyTheChairmansCastAtAServerOfTheMeetingIsJoined) {
  Change(kAnn, MeetRoles::kDesktop, {});
  const struct {
    const char* what;
    int sender;
    std::wstring address;
  } refused[] = {
      {"a plain member's", kBo, CastServerText()},
      {"at a server outside the table", kAnn, L"127.0.0.1:9"},
      {"at no address", kAnn, L"not an address"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    Announce(c.sender, 700, c.address);
    EXPECT_FALSE(Page().Cast().HasSession());
    EXPECT_EQ(PageBody("share"), L"stop");
  }
  EXPECT_EQ(castServer_.Joins(), 0);
  Announce(kAnn, 700, CastServerText());
  EXPECT_EQ(Page().Cast().SessionId(), 700);
  EXPECT_EQ(PageBody("share"), L"start");
  EXPECT_TRUE(WaitForMembers(700, 1));
}

TEST_F(ScreenSharePage, AWatcherLeavesOnlyForTheStopOfItsOwnSession) {
  Change(kAnn, MeetRoles::kDesktop, {});
  Announce(kAnn, 710, CastServerText());
  ASSERT_EQ(Page().Cast().SessionId(), 710);
  StopCastScreen other;
  other.value1 = kAnn;
  other.cast_session = 711;
  Deliver(other, kAnn);
  EXPECT_EQ(Page().Cast().SessionId(), 710);
  StopCastScreen own;
  own.value1 = kAnn;
  own.cast_session = 710;
  Deliver(own, kAnn);
  EXPECT_FALSE(Page().Cast().HasSession());
  EXPECT_EQ(PageBody("share"), L"stop");
  EXPECT_TRUE(WaitForMembers(710, 0));
  EXPECT_TRUE(Sent<StopCastScreen>().empty()) << "a watcher announces nothing";
}

TEST_F(ScreenSharePage, WithAutoSizeOffAWatchersCanvasTakesTheAlignedEmptyRectangle) {
  Change(kAnn, MeetRoles::kDesktop, {});
  Announce(kAnn, 720, CastServerText());
  htmlayout::dom::element canvas = Page().GetRootElement().find_first("[id='CTRL_CANVAS']");
  ASSERT_TRUE(canvas.is_valid());
  Command("CMD_DESKTOP_RESIZE", HTMLCMD_BUTTON_CLICK);
  EXPECT_FALSE(Page().Autosize());
  EXPECT_EQ(canvas.get_style_attribute("width"), L"32px");
  EXPECT_EQ(canvas.get_style_attribute("height"), L"32px");
  Command("CMD_DESKTOP_RESIZE", HTMLCMD_BUTTON_CLICK);
  EXPECT_TRUE(Page().Autosize());
  EXPECT_EQ(canvas.get_style_attribute("width"), L"100%");
}

TEST_F(ScreenSharePageOnScreen, AMemberWhoJoinsDuringTheShareIsToldOfIt) {
  const int session = ShareWindow();
  ASSERT_GT(session, 0);
  ASSERT_EQ(SentOnce<CastScreen>(1).size(), 1u);
  MemberJoinT<MeetData> join;
  join.member.user_id = kBo;
  join.member.name = L"bo";
  Deliver(join, kBo);
  const std::vector<CastScreen> sent = SentOnce<CastScreen>(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(HeaderExtra(sent[1]), kBo);
  EXPECT_EQ(sent[1].cast_session, session);
}

// End to end: what the chairman's page shares reaches a member's viewer through the cast test
// server, as its pictures show. The viewer is in the session before the first frame, whose
// number is the next of the directory's cast sequence.
class DesktopCast : public ScreenSharePageOnScreen {
 protected:
  int NextSession() { return MsgrMgr::Instance()->funcRoot_Sequence(L"CAST", nullptr) + 1; }
  // The viewer's picture holds red with blue to its right, as the cast window is painted.
  static bool ShowsRedThenBlue(HWND shown) {
    const std::vector<uint32_t> pixels = CastTest::PrintClient(shown);
    int red = -1, blue = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const int x = static_cast<int>(i % 640);
      if (red < 0 && CastTest::Near(pixels[i], CastTest::kRed)) red = x;
      if (CastTest::Near(pixels[i], CastTest::kBlue) && red >= 0 && x > red) blue = x;
      if (blue >= 0) return true;
    }
    return false;
  }
  void TearDown() override {
    if (shown_) DestroyWindow(shown_);
    ScreenSharePageOnScreen::TearDown();
  }
  // The viewer in its session at the cast server, painting into a window of a class that paints
  // nothing itself.
  bool Watch(CRTPSession& viewer) {
    shown_ = CreateWindowExW(0, L"SlideCastTestWindow", L"viewer", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
    return shown_ && viewer.Open(castServer_.Address(), Netlib::SocketAddress()) && viewer.Play(shown_) == 1 &&
           WaitForMembers(viewer.Session(), 1);
  }
  // Until the viewer shows the cast window's colours, serving the test's windows (and the
  // screen's drawing of them) meanwhile.
  static bool ViewerShowsTheWindow(HWND shown) {
    return CastTest::PumpUntil([&] {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      return ShowsRedThenBlue(shown);
    });
  }

  HWND shown_ = nullptr;
};

TEST_F(DesktopCast, TheChairmansDesktopShowsInAViewerOfTheSession) {
  // The whole screen is a window of the test, red on its left half and blue on its right.
  HWND screen = CastTest::PatternWindow(800, 600);
  ASSERT_TRUE(screen);
  const int session = NextSession();
  CRTPSession viewer(kAnn, session);
  ASSERT_TRUE(Watch(viewer));

  Post<UI::DesktopShareT<UI::UiData>>();
  ASSERT_EQ(Page().Cast().SessionId(), session);
  ASSERT_TRUE(WaitForMembers(session, 2));
  EXPECT_TRUE(ViewerShowsTheWindow(shown_));
  Page().CloseSession();
  viewer.Close();
  DestroyWindow(screen);
}

TEST_F(DesktopCast, AnApplicationWindowShowsInAViewerAndIsGivenBackAfterwards) {
  HWND application = CastTest::PatternWindow(320, 240);
  ASSERT_TRUE(application);
  pick_ = application;
  const int session = NextSession();
  CRTPSession viewer(kAnn, session);
  ASSERT_TRUE(Watch(viewer));

  ASSERT_EQ(ShareWindow(), session);
  EXPECT_TRUE(ViewerShowsTheWindow(shown_));
  Page().CloseSession();
  EXPECT_EQ(::GetParent(application), nullptr);
  EXPECT_TRUE(IsWindowVisible(application));
  viewer.Close();
  DestroyWindow(application);
}

}  // namespace
}  // namespace SlideCastTest
