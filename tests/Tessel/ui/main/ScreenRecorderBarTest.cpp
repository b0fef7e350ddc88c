// The bar that stops a desktop share, with the client's page on the manual clock: its place on
// the work area, its shape and drag areas, and the stop event it posts to every frame.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>

#include "../../core/RecordingFrame.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/main/ScreenRecorderBar.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

const UINT kStopShare = UI::StopShareT<UI::UiData>::kType;
const UINT kStateChanged = UI::ClientStateChangedT<UI::UiData>::kType;

class RecorderBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }

  void SetUp() override {
    WorkArea(RECT{0, 0, 1024, 728});
    core_ = Tessel::Instance()->Create();
    ASSERT_TRUE(core_);
    before_ = std::make_unique<CoreTest::RecordingFrame>();
    Pass(0);  // the core's first announcement (offline) comes before any share
  }
  void TearDown() override {
    if (IsWindow(bar_)) DestroyWindow(bar_);
    Pass(1000);
    before_.reset();
    after_.reset();
    if (IsWindow(core_)) DestroyWindow(core_);
    Pass(0);
  }

  static void WorkArea(RECT area) { SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0); }

  void Pass(DWORD ms) {
    clock_.Advance(ms);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
  }

  // The bar, and a frame registered after it, which hears what the bar lets through.
  CScreenRecorderBar* Open() {
    auto* bar = new CScreenRecorderBar;
    EXPECT_TRUE(bar->Create());
    bar_ = bar->m_hWnd;
    after_ = std::make_unique<CoreTest::RecordingFrame>();
    Pass(0);
    return bar;
  }

  void Broadcast(int state) {
    UI::ClientStateChangedT<UI::UiData> changed;
    changed.state = state;
    int answer = 0;
    Tessel::Instance()->BroadcastData(&changed, &answer);
    Pass(0);
  }

  size_t Stops() const { return before_->Of(kStopShare).size(); }

  element Stop() const { return element::root_element(bar_).find_first("[id='BTN_STOP']"); }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  HWND core_ = nullptr;
  HWND bar_ = nullptr;
  std::unique_ptr<CoreTest::RecordingFrame> before_, after_;
};

TEST_F(RecorderBar, SitsAtTheTopRightOfTheWorkAreaMeasuredByItsWidthAndRefusesASecondCreate) {
  WorkArea(RECT{100, 0, 1920, 1040});  // the task bar on the left
  CScreenRecorderBar* bar = Open();
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(bar_, &rect));
  EXPECT_EQ(rect.left, 1650);
  EXPECT_EQ(rect.top, 10);
  EXPECT_EQ(rect.right - rect.left, 160);
  EXPECT_EQ(rect.bottom - rect.top, 50);
  EXPECT_TRUE(GetWindowLongPtrW(bar_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongPtrW(bar_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(IsWindowVisible(bar_));
  EXPECT_FALSE(bar->Create()) << "the bar exists already";

  RECT region{};
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  ASSERT_GT(GetWindowRgn(bar_, shape), 0);
  GetRgnBox(shape, &region);
  EXPECT_EQ(region.right, 160);
  EXPECT_EQ(region.bottom, 50);
  DeleteObject(reinterpret_cast<HGDIOBJ>(shape));
}

TEST_F(RecorderBar, TheStopButtonIsClientAreaAndEverythingElseDragsTheBar) {
  Open();
  ASSERT_TRUE(Stop().is_valid());
  RECT rect{};
  GetWindowRect(bar_, &rect);
  const RECT button = Stop().get_location(ROOT_RELATIVE | BORDER_BOX);
  const struct {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {(button.left + button.right) / 2, (button.top + button.bottom) / 2, HTCLIENT},
      {button.left, button.top, HTCLIENT},
      {button.left - 1, button.top, HTCAPTION},
      {5, 5, HTCAPTION},
      {200, 20, HTNOWHERE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendMessageW(bar_, WM_NCHITTEST, 0, MAKELPARAM(rect.left + c.x, rect.top + c.y)), c.hit)
        << c.x << ", " << c.y;
  }
}

TEST_F(RecorderBar, EachStopPostsAStopEventAndTheBarStaysUntilTheSharePageClosesIt) {
  Open();
  SendHtmlCommandRecord(Stop(), HTMLCMD_BUTTON_CLICK);
  SendHtmlCommandRecord(Stop(), HTMLCMD_BUTTON_CLICK);
  Pass(0);
  EXPECT_EQ(Stops(), 2u) << "pressed twice before the page reacted";
  EXPECT_EQ(after_->Of(kStopShare).size(), 2u) << "every frame hears it";
  EXPECT_TRUE(IsWindow(bar_));
}

TEST_F(RecorderBar, TheStopCommandStopsAndOtherCommandsDoNot) {
  Open();
  HtmlCommandRecord record{};
  record.window = bar_;
  wcscpy(record.id, L"CMD_STOP");
  EXPECT_EQ(SendMessageW(bar_, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record)), 0);
  wcscpy(record.id, L"CMD_OTHER");
  SendMessageW(bar_, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record));
  wcscpy(record.id, L"BTN_STOP");
  SendMessageW(bar_, WM_HTMLCOMMAND, HTMLCMD_BUTTON_PRESS, reinterpret_cast<LPARAM>(&record));
  Pass(0);
  EXPECT_EQ(Stops(), 1u);
}

TEST_F(RecorderBar, LeavingTheOnlineStateStopsOnceAndTheOtherFramesStillHearTheChange) {
  Open();
  Broadcast(2);
  EXPECT_EQ(Stops(), 0u) << "online: the share goes on";
  Broadcast(3);
  EXPECT_EQ(Stops(), 1u);
  ASSERT_EQ(after_->Of(kStateChanged).size(), 2u);
  EXPECT_EQ(after_->Of(kStateChanged)[1].value, 3);
}

TEST_F(RecorderBar, UnregistersWhenItGoesEvenWithoutItsFade) {
  Open();
  Broadcast(0);
  EXPECT_EQ(Stops(), 1u) << "registered on creation";
  ShowWindow(bar_, SW_HIDE);  // nothing left to fade out
  DestroyWindow(bar_);
  Pass(1000);
  Broadcast(0);
  EXPECT_EQ(Stops(), 1u) << "no longer registered";
}

}  // namespace
