// The slide-cast page in the meeting window, over the real cast library and the cast test server:
// the chairman's show cast once its window exists, announced, re-announced and ended; a member's
// page joining only what the chairman casts from a known server; the presentation application
// stopped only when the user agrees; the presentation check.
#include <gtest/gtest.h>

#include <thread>

#include "../../KivoCast2/CastFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/office/DocHelper.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Dialogs.h"
#include "SlideCastFixture.h"
#include "SlideShowStandIn.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/net/meet/MeetMessagesShare.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/KivoCast2/RTPSession.h"
#include "Tessel/ui/meeting/MeetCast.h"
#include "support/TestSupport.h"

namespace SlideCastTest {
namespace {

typedef MEET::CastScreenT<MEET::MeetData> CastScreen;
typedef MEET::StopCastScreenT<MEET::MeetData> StopCastScreen;
typedef UI::ClosePageT<UI::UiData> ClosePage;

class SlideCastPage : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    deck_ = Platform::Utf8ToWide(TestEnv::Root() + "/decks/Lesson.PPTX");
  }

  CMeetPage_PPTCastShare& Page() { return View().PptCastPage(); }
  std::wstring PageBody(const char* attribute) {
    return Page().GetRootElement().find_first("body").attribute(attribute);
  }
  // "BTN_SHARE_PPT" as the page's button sends it; the open-file dialog answers with deck_ (or
  // is cancelled while that is empty).
  void ClickShare() {
    Platform::ScopedFileDialogHook files([this](const Platform::FileDialogRequest&, std::wstring& path) {
      ++fileDialogs_;
      path = deck_;
      return !deck_.empty();
    });
    HtmlCommandRecord record{};
    record.window = Page().m_hWnd;
    record.code = HTMLCMD_BUTTON_CLICK;
    std::wstring(L"BTN_SHARE_PPT").copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(Page().m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
  }
  // The chairman's show added and cast: its session.
  int StartCast() {
    ClickShare();
    if (!SlideShowStandIn::Last() || !CoreTest::PumpUntil([&] { return Page().Cast().HasSession(); })) return 0;
    return Page().Cast().SessionId();
  }
  int SequenceRequests() const { return directory.Requests(ROOT::SequenceT<ROOT::RootData>::kType); }
  CastScreen Announcement(int sender, int session, const Netlib::SocketAddress& at) {
    CastScreen record;
    record.user_id = sender;
    record.cast_session = session;
    record.cast_address = Platform::Utf8ToWide(at.ToString());
    return record;
  }

  SlideShowStandIn::Install standIn_;
  std::wstring deck_;
  int fileDialogs_ = 0;
};

TEST_F(SlideCastPage, TheChairmansShowIsCastOnceItsWindowExistsAndAnnouncedToTheClass) {
  const int session = StartCast();
  ASSERT_GT(session, 0);
  SlideShowStandIn* show = SlideShowStandIn::Last();
  EXPECT_EQ(Page().CastPageId(), show->PageId());
  EXPECT_EQ(show->Type(), 5);
  EXPECT_EQ(show->LocalPath(), deck_);
  EXPECT_TRUE(Page().GetRootElement().find_first("[id='control_%lu']", show->PageId()).is_valid());
  EXPECT_EQ(Page().Cast().CapturedWindow(), show->Show());
  EXPECT_EQ(PageBody("share"), L"start");
  EXPECT_TRUE(WaitForMembers(session, 1));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Sent<CastScreen>().empty(); }));
  const CastScreen announced = Sent<CastScreen>().front();
  EXPECT_EQ(MEET::HeaderExtra(announced), 0);
  EXPECT_EQ(announced.cast_session, session);
  EXPECT_EQ(announced.cast_address, Platform::Utf8ToWide(castServer_.Address().ToString()));
}

TEST_F(SlideCastPage, ANonDeckOrACancelledChoiceAddsNoShow) {
  for (const wchar_t* chosen : {L"", L"/tmp/notes.pdf", L"/tmp/pptx"}) {
    deck_ = chosen;
    ClickShare();
    EXPECT_EQ(SlideShowStandIn::Last(), nullptr);
    EXPECT_EQ(Page().CastPageId(), 0u);
  }
  EXPECT_EQ(fileDialogs_, 3);
}

TEST_F(SlideCastPage, WithoutASessionIdACastServerOrASessionTheTimerKeepsTrying) {
  enum Setup { kNoCastEntry, kDeadRelay, kNoSequence };
  for (const Setup setup : {kNoCastEntry, kDeadRelay, kNoSequence}) {
    SCOPED_TRACE(setup);
    if (setup == kNoCastEntry) RemoveEntries(L"CAST");
    if (setup == kDeadRelay) {
      RemoveEntries(L"TRAN");
      AddEntry(L"TRAN", Netlib::SocketAddress(0x7F000001, 1));
      SetTransportKind(1);
    }
    // Answers of another kind, the link kept: no session id for three tries.
    const TestServers::Fault wrong{TestServers::Fault::kOtherType};
    if (setup == kNoSequence) directory.QueueFaults({wrong, wrong, wrong});
    const int asked = SequenceRequests();
    const size_t announced = Sent<CastScreen>().size();
    ClickShare();
    ASSERT_NE(SlideShowStandIn::Last(), nullptr);
    // Two more seconds' tries, each with a session id asked for.
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return SequenceRequests() >= asked + 3; }));
    EXPECT_FALSE(Page().Cast().HasSession());
    EXPECT_EQ(Sent<CastScreen>().size(), announced);

    // Mended, the next second's try casts.
    if (setup == kNoCastEntry) AddEntry(L"CAST", castServer_.Address());
    if (setup == kDeadRelay) SetTransportKind(0);
    EXPECT_TRUE(CoreTest::PumpUntil([&] { return Page().Cast().HasSession(); }));
    ClosePage close;
    close.page = static_cast<int32_t>(Page().CastPageId());
    Deliver(close);
    EXPECT_FALSE(Page().Cast().HasSession());
  }
}

TEST_F(SlideCastPage, AMemberWhoJoinsDuringTheCastIsAnnouncedItAlone) {
  const int session = StartCast();
  ASSERT_GT(session, 0);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<CastScreen>().size() == 1; }));
  MEET::MemberJoinT<MEET::MeetData> join;
  join.member.user_id = kBo;
  join.member.name = L"Bo";
  Deliver(join, kBo);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<CastScreen>().size() == 2; }));
  const CastScreen again = Sent<CastScreen>().back();
  EXPECT_EQ(MEET::HeaderExtra(again), kBo);
  EXPECT_EQ(again.cast_session, session);

  // Meant for another member, the join is not this client's to answer.
  Deliver(join, kBo, kAnn);
  CoreTest::Pump();
  EXPECT_EQ(Sent<CastScreen>().size(), 2u);
}

TEST_F(SlideCastPage, ClosingTheShowAnnouncesTheEndOnlyWhileItsWindowExists) {
  for (const bool windowGone : {false, true}) {
    SCOPED_TRACE(windowGone ? "window gone" : "window there");
    const size_t stops = Sent<StopCastScreen>().size();
    const int session = StartCast();
    ASSERT_GT(session, 0);
    ASSERT_TRUE(WaitForMembers(session, 1));
    const ULONG pageId = Page().CastPageId();
    if (windowGone) DestroyWindow(SlideShowStandIn::Last()->Show());
    ClosePage close;
    close.page = static_cast<int32_t>(pageId);
    Deliver(close);
    EXPECT_FALSE(Page().Cast().HasSession());
    EXPECT_EQ(Page().CastPageId(), 0u);
    EXPECT_EQ(Page().FindPageCtrl(pageId), nullptr);
    EXPECT_FALSE(Page().GetRootElement().find_first("[id='control_%lu']", pageId).is_valid());
    EXPECT_EQ(PageBody("share"), L"stop");
    EXPECT_TRUE(WaitForMembers(session, 0));
    if (windowGone) {
      CoreTest::Pump();
      EXPECT_EQ(Sent<StopCastScreen>().size(), stops);
    } else {
      ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<StopCastScreen>().size() == stops + 1; }));
      EXPECT_EQ(Sent<StopCastScreen>().back().cast_session, session);
    }
  }
}

TEST_F(SlideCastPage, AStopForAnotherSessionLeavesTheCastOpen) {
  const int session = StartCast();
  ASSERT_GT(session, 0);
  StopCastScreen other;
  other.value1 = kAnn;
  other.cast_session = session + 100;
  Deliver(other, kAnn);
  EXPECT_EQ(Page().Cast().SessionId(), session);
  EXPECT_EQ(castServer_.Members(static_cast<uint32_t>(session)), 1u);

  StopCastScreen own;
  own.value1 = kSelf;
  own.cast_session = session;
  Deliver(own, kAnn);
  EXPECT_FALSE(Page().Cast().HasSession());
}

TEST_F(SlideCastPage, AMemberJoinsOnlyTheChairmansCastInSlideModeFromAKnownServer) {
  Change(kAnn, 4, {});
  const struct {
    const char* what;
    int mode;
    int sender;
    std::wstring address;
    bool joins;
  } cases[] = {
      // In another mode the window's desktop page takes the cast (it joins in every mode): only
      // this page's own session tells.
      {"another mode", 1, kAnn, Platform::Utf8ToWide(castServer_.Address().ToString()), false},
      {"a plain member", 4, kBo, Platform::Utf8ToWide(castServer_.Address().ToString()), false},
      {"an unknown server", 4, kAnn, L"127.0.0.1:9", false},
      {"no address", 4, kAnn, L"the teacher's computer", false},
      {"the chairman", 4, kAnn, Platform::Utf8ToWide(castServer_.Address().ToString()), true},
  };
  int session = 700;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Change(kAnn, c.mode, {});
    const int joins = castServer_.Joins();
    CastScreen record = Announcement(c.sender, ++session, Netlib::SocketAddress());
    record.cast_address = c.address;
    Deliver(record, c.sender);
    EXPECT_EQ(Page().Cast().HasSession(), c.joins);
    if (c.joins) {
      EXPECT_EQ(Page().Cast().SessionId(), session);
      EXPECT_TRUE(WaitForMembers(session, 1));
      EXPECT_EQ(PageBody("share"), L"start");
    } else if (c.mode == 4) {
      CoreTest::Pump();
      EXPECT_EQ(castServer_.Joins(), joins);
    }
  }
  // The end of slide mode ends the member's cast too.
  Change(kAnn, 1, {});
  CoreTest::Pump();
  EXPECT_FALSE(Page().Cast().HasSession());
  EXPECT_TRUE(WaitForMembers(session, 0));
}

TEST_F(SlideCastPage, TheChairmansCastShowsInTheMembersCanvasInTheSlidesColour) {
  Change(kAnn, 4, {});
  // Ann's client, casting her slide show's window to the cast server.
  HWND show = SlideShowStandIn::MakeShowWindow(nullptr, 320, 240);
  ASSERT_TRUE(show);
  const int session = 901;
  CRTPSession caster(kAnn, session);
  ASSERT_TRUE(caster.Open(castServer_.Address(), Netlib::SocketAddress()));
  CastScreen announced = Announcement(kAnn, session, castServer_.Address());
  Deliver(announced, kAnn);
  ASSERT_TRUE(Page().Cast().HasSession());
  ASSERT_TRUE(WaitForMembers(session, 2));
  EXPECT_EQ(caster.CaptureWindow(show), 1);

  HWND canvas = Page().CanvasWindow();
  ASSERT_TRUE(canvas);
  RECT client{};
  GetClientRect(canvas, &client);
  ASSERT_GT(client.right, 0);
  ASSERT_GT(client.bottom, 0);
  const bool shown = CoreTest::PumpUntil([&] {
    const std::vector<uint32_t> pixels = CastTest::PrintClient(canvas);
    const size_t middle = static_cast<size_t>(client.bottom / 2) * client.right + client.right / 2;
    return middle < pixels.size() && CastTest::Near(pixels[middle], SlideShowStandIn::kSlideColour);
  });
  EXPECT_TRUE(shown) << "the slide's colour in the middle of the member's canvas";
  caster.Close();
  DestroyWindow(show);
}

TEST_F(SlideCastPage, ASecondShareWithThePresentationApplicationOpenAsksFirst) {
  const int session = StartCast();
  ASSERT_GT(session, 0);
  const ULONG pageId = Page().CastPageId();
  // The office area's presentation application at work for this user.
  std::thread running([] {
    Platform::office::RunTracked(L"/bin/sleep", {L"600"}, Platform::Utf8ToWide(TestEnv::Root()),
                                 Platform::Utf8ToWide(TestEnv::Root() + "/sleep.log"), 600000,
                                 Platform::office::RunOwner{nullptr, L"POWERPNT.EXE"});
  });
  ASSERT_TRUE(TestEnv::WaitFor([] { return CMeetPage_PPTCastShare::IsPresentationAppRunning(); }));
  const int dialogs = fileDialogs_;

  answer_ = IDCANCEL;
  ClickShare();
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSGBOX_STOPPPT")});
  EXPECT_EQ(fileDialogs_, dialogs);
  EXPECT_TRUE(CMeetPage_PPTCastShare::IsPresentationAppRunning());
  EXPECT_EQ(Page().Cast().SessionId(), session);
  EXPECT_EQ(Page().CastPageId(), pageId);

  answer_ = IDOK;
  deck_.clear();
  ClickShare();
  EXPECT_FALSE(TakeQuestions().empty());
  EXPECT_FALSE(CMeetPage_PPTCastShare::IsPresentationAppRunning());
  EXPECT_EQ(fileDialogs_, dialogs + 1);
  running.join();
}

// Where the office area cannot run, the check says so once the chairman's class is in slide mode.
class SlideCastPageWithoutOffice : public SlideCastPage {
 protected:
  void BeforeJoin() override { Platform::office::SetOfficeProgram(L"/nonexistent/soffice"); }
  void TearDown() override {
    Platform::office::SetOfficeProgram(L"");
    SlideCastPage::TearDown();
  }
};

TEST_F(SlideCastPageWithoutOffice, ThePresentationCheckAnswersFalse) {
  EXPECT_EQ(DocHelper_API_Check_PPT(), kDocHelperNoOffice);
  EXPECT_TRUE(Page().Checked());
  EXPECT_EQ(Page().CheckResult(), 0);
  EXPECT_EQ(PageBody("ppt"), L"false");
}

TEST_F(SlideCastPage, ThePresentationCheckAnswersTrueWhereTheOfficeCanShowADeck) {
  if (!Platform::office::OfficeAvailable()) GTEST_SKIP() << "no office program on this machine";
  EXPECT_TRUE(Page().Checked());
  EXPECT_EQ(Page().CheckResult(), DocHelper_API_Check_PPT() == kDocHelperReady ? 1 : 0);
  EXPECT_EQ(PageBody("ppt"), Page().CheckResult() ? L"true" : L"false");
}

}  // namespace
}  // namespace SlideCastTest
