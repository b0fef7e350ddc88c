#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/pen/ScriptedPenDevice.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/PenInput.h"
#include "support/TestSupport.h"

namespace {

using Platform::MakePenEvent;

struct MouseInput {
  UINT message;
  WPARAM keys;
  POINT at;
  bool operator==(const MouseInput& o) const {
    return message == o.message && keys == o.keys && at.x == o.at.x && at.y == o.at.y;
  }
};

std::ostream& operator<<(std::ostream& out, const MouseInput& m) {
  return out << "{" << m.message << ", " << m.keys << ", (" << m.at.x << ", " << m.at.y << ")}";
}

// The page's side of the pen: a window that takes pen events while its input source is the pen
// device, and records the mouse input that reaches it.
class PenPage : public CHCTPenImpl {
 public:
  void OnPenData(const Platform::PenEvent& event) override {
    if (penSource) PenDataToMouse(window, event, scroll, [this] { ++armed; });
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* page = reinterpret_cast<PenPage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!page) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
      case kPenEventMessage: return page->PumpPenEvents();
      case WM_SETFOCUS: page->RefreshPen(); return 0;
      case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_MOUSEMOVE:
        page->input.push_back({message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
        return 0;
      default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  }

  HWND window = nullptr;
  bool penSource = true;
  POINT scroll{0, 0};
  int armed = 0;
  std::vector<MouseInput> input;
};

const UINT kDown = WM_LBUTTONDOWN, kMove = WM_MOUSEMOVE, kUp = WM_LBUTTONUP;
const WPARAM kDrag = MK_LBUTTON | MK_CONTROL;

class PenInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PenPage::Proc;
    wc.lpszClassName = L"PenInputPage";
    RegisterClassExW(&wc);
    // A 400 × 300 page at (100, 50) of the screen, its page area the whole client area.
    page_.window = CreateWindowExW(0, L"PenInputPage", L"", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr,
                                   nullptr, nullptr, nullptr);
    SetWindowLongPtrW(page_.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&page_));
    page_.SetPenMapping(RECT{0, 0, 400, 300});
  }
  void TearDown() override {
    page_.ClosePen();
    SetWindowLongPtrW(page_.window, GWLP_USERDATA, 0);
    DestroyWindow(page_.window);
    Platform::SetModuleFolder(L"");
  }
  // The raw pen position whose mapped point is (x, y) of the page area above.
  static Platform::PenEvent At(int kind, int x, int y) { return MakePenEvent(kind, (x - 200) * 14, y * 14); }
  void Play(const std::vector<Platform::PenEvent>& events) {
    ASSERT_TRUE(device_->Replay(events));
    MSG msg;
    while (PeekMessageW(&msg, page_.window, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void Open() {
    page_.OpenPen(page_.window);
    ASSERT_TRUE(page_.IsPenOpen());
    device_->ClearCalls();
  }

  ScriptedPenDevice::Installed device_;
  PenPage page_;
};

TEST_F(PenInput, OpeningInitialisesQueriesOpensSetsTheOptionsStartsAndActivates) {
  page_.OpenPen(page_.window);
  EXPECT_TRUE(page_.IsPenOpen());
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"4", "3", "20", "42(7,1,0)", "42(7,18,0)", "42(7,16,1)",
                                                         "10", "11(0,256,0)", "31(7)"}));
  EXPECT_EQ(device_->Version(), 0x01011300u);
  EXPECT_EQ(device_->Folder(), Platform::WideToUtf8(GetModuleDirectory()));
  EXPECT_EQ(device_->Folder().back(), '/');
  EXPECT_EQ(device_->Request().size, 16u);
  EXPECT_EQ(device_->Request().mode, 1u);
  EXPECT_EQ(device_->Request().window, page_.window);
  EXPECT_EQ(device_->Request().message, 1125u);
}

TEST_F(PenInput, OpeningStopsAtTheFirstNegativeResult) {
  struct Case {
    int failing;
    std::vector<std::string> calls;
    bool open;
  };
  const std::vector<Case> cases = {
      {4, {"4"}, false},
      {3, {"4", "3"}, false},
      {20, {"4", "3", "20"}, false},
      {11, {"4", "3", "20", "42(7,1,0)", "42(7,18,0)", "42(7,16,1)", "10", "11(0,256,0)"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    ScriptedPenDevice::Installed device;
    device->Answer(c.failing, -1);
    PenPage page;
    page.OpenPen(page_.window);
    EXPECT_EQ(device->Calls(), c.calls);
    EXPECT_EQ(page.IsPenOpen(), c.open);
  }
}

TEST_F(PenInput, ARunningDeviceIsNotStartedAgainAndIsStoppedOnClosing) {
  device_->Answer(10, 1);
  page_.OpenPen(page_.window);
  page_.OpenPen(page_.window);
  page_.ClosePen();
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"4", "3", "20", "42(7,1,0)", "42(7,18,0)", "42(7,16,1)",
                                                         "10", "31(7)", "4", "3", "10", "31(7)", "10", "12",
                                                         "21(7)"}));
  EXPECT_FALSE(page_.IsPenOpen());
  device_->ClearCalls();
  page_.ClosePen();
  EXPECT_TRUE(device_->Calls().empty());
}

TEST_F(PenInput, WithoutAPenDeviceNothingOpens) {
  Platform::SetPenDevice(nullptr);
  page_.OpenPen(page_.window);
  EXPECT_FALSE(page_.IsPenOpen());
  EXPECT_EQ(page_.PumpPenEvents(), 1);
}

TEST_F(PenInput, FocusAndStatusEventsRefreshTheDevice) {
  Open();
  SendMessageW(page_.window, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"42(7,16,1)", "31(7)"}));
  device_->ClearCalls();
  Play({MakePenEvent(18, 0, 0), MakePenEvent(24, 2, 0), MakePenEvent(24, 1, 0), MakePenEvent(9, 0, 0)});
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"42(7,16,1)", "31(7)", "42(7,16,1)", "42(7,16,1)"}));
  EXPECT_TRUE(page_.input.empty());
}

TEST_F(PenInput, AStrokeBecomesCtrlFlaggedMouseInputOfThePageAlone) {
  Open();
  Play({At(3, 190, 90), At(1, 200, 100), At(2, 220, 110), At(1, 230, 120), At(2, 240, 130), At(3, 240, 130),
        At(2, 250, 140), At(3, 260, 150), At(5, 260, 150)});
  EXPECT_EQ(page_.input, (std::vector<MouseInput>{{kMove, MK_CONTROL, {190, 90}},
                                                  {kDown, kDrag, {200, 100}},
                                                  {kMove, kDrag, {220, 110}},
                                                  {kMove, kDrag, {240, 130}},
                                                  {kUp, MK_CONTROL, {240, 130}},
                                                  {kMove, MK_CONTROL, {260, 150}}}));
  EXPECT_EQ(page_.armed, 1);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(PenInput, APointMoreThanAHundredPixelsAwayIsDroppedAndTheNextMeasuredFromIt) {
  Open();
  testing::internal::CaptureStderr();
  Play({At(1, 100, 100), At(2, 200, 100), At(2, 301, 100), At(2, 310, 100)});
  const std::string debugger = testing::internal::GetCapturedStderr();
  EXPECT_EQ(page_.input, (std::vector<MouseInput>{{kDown, kDrag, {100, 100}},
                                                  {kMove, kDrag, {200, 100}},
                                                  {kMove, kDrag, {310, 100}}}));
  EXPECT_NE(debugger.find("OnPenEvent:Drop Pt(301 X 100)"), std::string::npos) << debugger;
}

TEST_F(PenInput, APointOutsideTheWindowInjectsNothingButIsTheLastPoint) {
  Open();
  // (290, 290) is 95 pixels from the outside point and 108 from the one before it.
  Play({At(1, 200, 230), At(2, 200, 320), At(2, 290, 290)});
  EXPECT_EQ(page_.input, (std::vector<MouseInput>{{kDown, kDrag, {200, 230}}, {kMove, kDrag, {290, 290}}}));
}

TEST_F(PenInput, PositionsThatMapOutsideThePageAreIgnored) {
  Open();
  // A negative raw y, and raw positions that map to x 0 and y 0.
  Play({MakePenEvent(1, 0, -14), At(1, 0, 100), At(1, 200, 0), At(1, 150, 100)});
  EXPECT_EQ(page_.input, (std::vector<MouseInput>{{kDown, kDrag, {150, 100}}}));
}

TEST_F(PenInput, TheMappedPointIsMadeAClientPointByTheScrollPosition) {
  Open();
  // An 800 × 600 canvas scrolled by (100, 50): raw (0, 1400) is the canvas point (400, 100).
  page_.SetPenMapping(RECT{0, 0, 800, 600});
  page_.scroll = POINT{100, 50};
  Play({MakePenEvent(1, 0, 1400)});
  EXPECT_EQ(page_.input, (std::vector<MouseInput>{{kDown, kDrag, {300, 50}}}));
}

TEST_F(PenInput, WithTheMouseAsSourcePenEventsReachNoWindow) {
  Open();
  page_.penSource = false;
  Play({At(1, 200, 100), At(3, 200, 100)});
  EXPECT_TRUE(page_.input.empty());
}

}  // namespace
