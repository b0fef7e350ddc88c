// Pen mode of the document control against a scripted pen device: switching on reloads the pen
// library on the task engine while the progress window shows, and its answer turns the mode on
// or off for every control of the share page; switching off asks the library nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/pen/ScriptedPenDevice.h"
#include "Platform/user/User.h"
#include "ShareFixture.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/managers/MeetMgrFixture.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace {

using ShareTest::ShareFixture;
using ShareTest::TestContainer;
typedef std::vector<std::string> Calls;

// Holds the library's first call until the test lets it go, so the test acts while the control
// waits for the reload.
class GatedPenDevice : public ScriptedPenDevice {
 public:
  int32_t Initialise(uint32_t version, const std::string& folder) override {
    std::unique_lock<std::mutex> hold(lock_);
    opened_.wait(hold, [this] { return open_; });
    return ScriptedPenDevice::Initialise(version, folder);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable opened_;
  bool open_ = false;
};

// A window whose messages run the test's steps inside the control's wait.
std::function<void(UINT)> step;
LRESULT CALLBACK StepProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP && step) {
    step(message);
    return 0;
  }
  if (message == 2025 && step) step(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

class PenMode : public MeetMgrFixture {
 protected:
  void SetUp() override {
    MeetMgrFixture::SetUp();
    WNDCLASSW steps{};
    steps.lpfnWndProc = StepProc;
    steps.lpszClassName = L"PenModeSteps";
    RegisterClassW(&steps);
    steps_ = CreateWindowExW(0, L"PenModeSteps", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(steps_);
  }
  void TearDown() override {
    step = nullptr;
    container_.CloseAllPageCtrls();
    DestroyWindow(steps_);
    CoreTest::Pump();
    MeetMgrFixture::TearDown();
  }
  // A whiteboard page's control presented by the user, a child window as on a share page (the
  // fixture takes every top-level page down when it reads the notices).
  CMeetShareDocCtrl& Control(ULONG id) {
    ShareCtrlParams params;
    params.pageId = id;
    params.shareType = CMeetShareBaseCtrl::kBoard;
    params.creator = ShareTest::kSelf;
    params.hostId = ShareTest::kSelf;
    params.container = &container_;
    auto* control = dynamic_cast<CMeetShareDocCtrl*>(container_.CreatePageCtrl(params));
    EXPECT_NE(control, nullptr);
    control->Create(steps_, RECT{0, 0, 800, 560}, nullptr, WS_CHILD | WS_VISIBLE);
    CoreTest::Pump();
    return *control;
  }
  // The library's calls of the reload: those the whiteboard makes once pen mode is on follow.
  static Calls Reload(const ScriptedPenDevice& device, size_t count) {
    const Calls& all = device.Calls();
    return Calls(all.begin(), all.begin() + static_cast<long>(std::min(count, all.size())));
  }
  // "CMD_MODE" as the tool bar sends it; returns once the control's wait is over.
  static void ToggleMode(CMeetShareDocCtrl& control) { ShareFixture::Command(control, "CMD_MODE", HTMLCMD_COMMAND); }
  // Until the reload's answer has reached the control.
  static void UntilDecided(CMeetShareDocCtrl& control) {
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return !control.ReloadPending(); }));
  }

  TestContainer container_;
  HWND steps_ = nullptr;
};

TEST_F(PenMode, ADetectedTabletTurnsPenModeOnForEveryControlOfThePage) {
  ScriptedPenDevice::Installed device;
  CMeetShareDocCtrl& first = Control(1);
  CMeetShareDocCtrl& second = Control(2);
  ToggleMode(first);
  UntilDecided(first);
  EXPECT_EQ(Reload(*device.device, 4), (Calls{"4", "3", "11(0,256,0)", "12"}));
  EXPECT_EQ(device->Version(), 0x01011300u);
  EXPECT_EQ(device->Folder(), Platform::WideToUtf8(GetModuleDirectory()));
  for (CMeetShareDocCtrl* control : {&first, &second}) {
    EXPECT_TRUE(control->PenMode());
    EXPECT_EQ(ShareFixture::Body(*control, "pen"), L"true");
    EXPECT_EQ(ShareFixture::Body(*control, "line"), L"draw");
  }
  EXPECT_TRUE(container_.PenMode()) << "new controls start with it";
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_HCT_SUCCESS")});

  // Off again at once, without a reload: the whiteboard only closes its pen.
  device->ClearCalls();
  ToggleMode(second);
  const Calls calls = device->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "4"), 0) << ::testing::PrintToString(calls);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "21(7)"), calls.end()) << ::testing::PrintToString(calls);
  for (CMeetShareDocCtrl* control : {&first, &second}) EXPECT_FALSE(control->PenMode());
  EXPECT_FALSE(container_.PenMode());
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_HCT_MOUSEMODE")});
}

TEST_F(PenMode, AFailingStepEndsTheReloadAndItsStatusIsShown) {
  struct Case {
    int ordinal;
    uint32_t status;
    Calls calls;
    bool detected;
    const wchar_t* notice;
  };
  const std::vector<Case> cases = {
      {3, 0xE1000002u, {"4", "3"}, false, L"ERROR_HCT_UNABLETOOPENPORT"},
      {4, 0xE1000004u, {"4"}, true, L"ERROR_HCT_PORTALREADYOPEN"},
      {11, 0xE1000081u, {"4", "3", "11(0,256,0)"}, false, L"IDT_WRN_HARDWARENOTDETECTED"},
      {4, 0xE1000077u, {"4"}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    ScriptedPenDevice::Installed device;
    device->Answer(c.ordinal, static_cast<int32_t>(c.status));
    CMeetShareDocCtrl& control = Control(1);
    ToggleMode(control);
    UntilDecided(control);
    EXPECT_EQ(c.detected ? Reload(*device.device, c.calls.size()) : device->Calls(), c.calls);
    EXPECT_EQ(control.PenMode(), c.detected);
    EXPECT_EQ(TakeNotices(), c.notice ? std::vector<std::wstring>{Text(c.notice)} : std::vector<std::wstring>{});
    container_.CloseAllPageCtrls();
  }
}

// The wait is the reload's own: a second press does nothing and another window's 2025 goes by.
TEST_F(PenMode, WhileTheReloadRunsASecondPressAndAnother2025ChangeNothing) {
  auto gated = std::make_shared<GatedPenDevice>();
  Platform::SetPenDevice(gated);
  CMeetShareDocCtrl& control = Control(1);
  std::vector<std::string> seen;
  step = [&](UINT message) {
    if (message == WM_APP) {
      seen.push_back(control.ReloadPending() ? "pending" : "idle");
      ToggleMode(control);
      PostMessageW(steps_, 2025, 0, 0);
      PostMessageW(steps_, WM_APP + 1, 0, 0);
    } else if (message == 2025) {
      seen.push_back("2025 elsewhere");
    } else {
      seen.push_back(control.ReloadPending() ? "still waiting" : "over");
      gated->Open();
    }
  };
  PostMessageW(steps_, WM_APP, 0, 0);
  ToggleMode(control);
  UntilDecided(control);
  EXPECT_EQ(seen, (std::vector<std::string>{"pending", "2025 elsewhere", "still waiting"}));
  const Calls calls = gated->Calls();
  EXPECT_EQ(Reload(*gated, 5), (Calls{"4", "3", "11(0,256,0)", "12", "4"})) << "one reload, then the whiteboard's pen";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "12"), 1);
  EXPECT_TRUE(control.PenMode());
  Platform::SetPenDevice(nullptr);
}

TEST_F(PenMode, TheQuitMessageEndsTheWaitAndStaysForTheLoopOutside) {
  auto gated = std::make_shared<GatedPenDevice>();
  Platform::SetPenDevice(gated);
  CMeetShareDocCtrl& control = Control(1);
  step = [](UINT) { PostQuitMessage(5); };
  PostMessageW(steps_, WM_APP, 0, 0);
  ToggleMode(control);
  MSG quit{};
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 5u);
  EXPECT_TRUE(control.ReloadPending()) << "the reload itself goes on";
  gated->Open();
  UntilDecided(control);
  EXPECT_TRUE(control.PenMode());
  Platform::SetPenDevice(nullptr);
}

// The wait ends with the progress window's lifetime at the latest, and the switch is free again.
TEST_F(PenMode, AReloadThatNeverAnswersFreesTheSwitchAfterTheProgressWindowsLifetime) {
  auto gated = std::make_shared<GatedPenDevice>();
  Platform::SetPenDevice(gated);
  CMeetShareDocCtrl& control = Control(1);
  Platform::ManualClock clock(Platform::GetClock().NowMs());
  Platform::SetClock(&clock);
  int waited = 0;
  step = [&](UINT) {
    clock.Advance(10000);
    waited += 10;
    PostMessageW(steps_, WM_APP, 0, 0);
  };
  PostMessageW(steps_, WM_APP, 0, 0);
  ToggleMode(control);
  step = nullptr;
  Platform::SetClock(nullptr);
  EXPECT_FALSE(control.ReloadPending());
  EXPECT_GE(waited, 240);
  EXPECT_LE(waited, 250);

  gated->Open();
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return control.PenMode(); })) << "a late answer still counts";
  Platform::SetPenDevice(nullptr);
}

}  // namespace
