// The small progress window: where it shows, the texts the work posts it, how long it lives and
// what closes it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Layered.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/managers/MeetMgrFixture.h"
#include "Tessel/ui/meeting/NVSplashMini.h"

namespace {

class SplashMini : public MeetMgrFixture {
 protected:
  void SetUp() override {
    MeetMgrFixture::SetUp();
    Platform::SetClock(&clock_);
    WNDCLASSW owner{};
    owner.lpfnWndProc = DefWindowProcW;
    owner.lpszClassName = L"SplashMiniOwner";
    RegisterClassW(&owner);
    owner_ = CreateWindowExW(0, L"SplashMiniOwner", L"", WS_POPUP, 100, 200, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner_);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    MeetMgrFixture::TearDown();
    Platform::SetClock(nullptr);
  }
  static std::wstring Line(HWND window) {
    return htmlayout::dom::element::root_element(window).find_first("[id='CTRL_TEXT']").text();
  }
  // Moves the clock on a second at a time, pumping after each.
  void Seconds(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(1000);
      CoreTest::Pump();
    }
  }

  HWND owner_ = nullptr;
  Platform::ManualClock clock_{Platform::GetClock().NowMs()};
  std::vector<std::wstring> boxes_;
  Platform::ScopedDialogHook boxHook_{[this](const Platform::DialogRequest& request) -> INT_PTR {
    boxes_.push_back(request.text);
    return IDOK;
  }};
};

TEST_F(SplashMini, ShowsItsTextCentredOverItsOwnerUntilItsLifetimeEnds) {
  CNVSplashMini splash;
  HWND window = splash.Create(owner_, 240, L"Looking", CNVSplashMini::kCentredMode);
  ASSERT_TRUE(window);
  CoreTest::Pump();
  RECT client{}, rect{};
  GetClientRect(owner_, &client);
  POINT origin{0, 0};
  ClientToScreen(owner_, &origin);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, origin.x + (client.right - 280) / 2);
  EXPECT_EQ(rect.top, origin.y + (client.bottom - 100) / 2);
  EXPECT_EQ(rect.right - rect.left, 280);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner_);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  BYTE alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 204);
  EXPECT_EQ(Line(window), L"Looking");

  Seconds(239);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(splash.Lifetime(), 1);
  Seconds(1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SplashMini, ProgressShowsTheCodesTextAndItsPercent) {
  CNVSplashMini splash;
  HWND window = splash.Create(owner_, 240, L"", CNVSplashMini::kCentredMode);
  CoreTest::Pump();
  struct Case {
    int code;
    int percent;
    std::wstring shown;
  };
  const std::wstring download = Text(L"ERROR_SF_DOWNLOAD");
  for (const Case& c : {Case{4104, 0, download}, Case{4104, 40, download + L"40%"}, Case{-7, 10, download + L"40%"},
                        Case{4099, 100, Text(L"ERROR_SF_UNZIP") + L"100%"}}) {
    SendMessageW(window, 2026, static_cast<WPARAM>(c.code), c.percent);
    EXPECT_EQ(Line(window), c.shown) << c.code << " " << c.percent;
  }
}

TEST_F(SplashMini, EndsOnItsResultOrEscAndSwallowsOtherInput) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    std::vector<std::wstring> boxes;
  };
  const std::vector<Case> cases = {
      {"success", 2025, 0, {}},
      {"a pen status", 2025, static_cast<WPARAM>(static_cast<int>(0xE1000002u)), {}},
      {"a failed download", 2025, 4105, {Text(L"ERROR_SF_DOWNLOADFAILED")}},
      {"Esc", WM_KEYDOWN, 27, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    CNVSplashMini splash;
    HWND window = splash.Create(owner_, 240, L"Busy", CNVSplashMini::kCentredMode);
    for (UINT other : {UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN)}) EXPECT_EQ(SendMessageW(window, other, 0, 0), 0);
    SendMessageW(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(IsWindow(window));
    SendMessageW(window, c.message, c.wParam, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(boxes_, c.boxes);
  }
}

// Already on show when it is made: the fade-in has nothing to show.
class ShownSplash : public CNVSplashMini {
 public:
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (message == WM_CREATE) ShowWindow(window, SW_SHOWNA);
    return CNVSplashMini::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
  }
};

TEST_F(SplashMini, WithoutItsFadeInNoCountdownRunsAndModeZeroStaysHidden) {
  ShownSplash shown;
  HWND window = shown.Create(owner_, 3, L"Busy", CNVSplashMini::kCentredMode);
  ASSERT_TRUE(window);
  Seconds(10);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(shown.Lifetime(), 3);

  CNVSplashMini hidden;
  window = hidden.Create(owner_, 3, L"Busy", 0);
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsWindowVisible(window));
  const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(style & WS_EX_APPWINDOW);
  Seconds(10);
  EXPECT_TRUE(IsWindow(window)) << "a hidden window counts nothing down";
}

}  // namespace
