// The screen tools as the client's wiring hands them, through the core, to the windows that
// cannot name them (the chat control below them, the meeting's share pages beside them): the
// picker, the canvas and the recorder bar each reached that way. The cutter's road is the chat's
// (ChatScreenshot).
#include <gtest/gtest.h>

#include <memory>

#include "Common/LibResource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace {

class ScreenToolsReach : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    WireClient();
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }
  void SetUp() override {
    core_ = Tessel::Instance()->Create();
    ASSERT_TRUE(core_);
  }
  void TearDown() override {
    if (IsWindow(core_)) DestroyWindow(core_);
    Pump();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
  }
  static HWND Plain(HWND parent, DWORD style) {
    static const ATOM registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = &DefWindowProcW;
      wc.lpszClassName = L"ScreenToolsReachWindow";
      return RegisterClassExW(&wc);
    }();
    EXPECT_NE(registered, 0);
    return CreateWindowExW(0, L"ScreenToolsReachWindow", L"Shared notes", style, 10, 10, 200, 100, parent, nullptr,
                           nullptr, nullptr);
  }

  HWND core_ = nullptr;
};

TEST_F(ScreenToolsReach, TheWiredClientHandsOutEveryTool) {
  const ScreenTools& tools = GetScreenTools();
  EXPECT_TRUE(tools.shoot && tools.pickWindow && tools.createCanvas && tools.attachToCanvas && tools.showRecorderBar);
}

TEST_F(ScreenToolsReach, ThePickerRunsAndACancelPicksNothing) {
  int shown = 0;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    if (request.dialog) ++shown;
    return IDCANCEL;
  });
  HWND picked = nullptr;
  EXPECT_FALSE(GetScreenTools().pickWindow(&picked));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(picked, nullptr);
}

TEST_F(ScreenToolsReach, TheCanvasTakesAWindowInAndFillsWithIt) {
  HWND page = Plain(nullptr, WS_POPUP | WS_VISIBLE);
  HWND canvas = GetScreenTools().createCanvas(page, RECT{0, 0, 320, 240}, 1602);
  ASSERT_TRUE(canvas);
  wchar_t name[32] = {};
  GetClassNameW(canvas, name, 32);
  EXPECT_EQ(std::wstring(name), L"SCREEN_CANVAS");
  EXPECT_EQ(GetDlgCtrlID(canvas), 1602);
  HWND shared = Plain(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_TRUE(GetScreenTools().attachToCanvas(canvas, shared));
  EXPECT_EQ(GetParent(shared), canvas);
  Pump();
  RECT inside{};
  GetWindowRect(shared, &inside);
  EXPECT_EQ(inside.right - inside.left, 320);
  EXPECT_FALSE(GetScreenTools().attachToCanvas(canvas, nullptr));  // gives the first one back
  EXPECT_EQ(GetParent(shared), nullptr);
  DestroyWindow(page);  // the canvas goes with its page
  EXPECT_FALSE(IsWindow(canvas));
  DestroyWindow(shared);
}

TEST_F(ScreenToolsReach, TheRecorderBarShowsOnTopAndGoesWithItsWindow) {
  HWND bar = GetScreenTools().showRecorderBar();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_NE(GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  DestroyWindow(bar);
  Pump();
  EXPECT_FALSE(IsWindow(bar));
}

}  // namespace
