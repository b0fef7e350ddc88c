// The notification pop-up's shape and life on the manual clock: rounded corners, the fade in,
// the countdown and the stack slot it gives back.
#include <gtest/gtest.h>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

class NotifyWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT area{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  }

  void Pass(DWORD ms) {
    clock.Advance(ms);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  Platform::ManualClock clock;
  Platform::ScopedClock scoped{clock};
};

TEST_F(NotifyWnd, HasRoundedCornersOverItsWholeArea) {
  HWND window = (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0);
  ASSERT_TRUE(window);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetWindowRgn(window, region), COMPLEXREGION);
  struct Probe {
    int x, y;
    bool inside;
  };
  const Probe probes[] = {{0, 0, false},  {259, 0, false}, {0, 159, false}, {259, 159, false},
                          {1, 0, true},   {258, 159, true}, {0, 1, true},   {130, 80, true},
                          {260, 80, false}, {130, 160, false}};
  for (const Probe& p : probes) EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;

  // A new size gets a new shape.
  MoveWindow(window, 0, 0, 300, 200, TRUE);
  ASSERT_NE(GetWindowRgn(window, region), RGN_ERROR);
  EXPECT_FALSE(PtInRegion(region, 299, 199));
  EXPECT_TRUE(PtInRegion(region, 298, 199));
  DeleteObject(reinterpret_cast<HGDIOBJ>(region));
  DestroyWindow(window);
}

TEST_F(NotifyWnd, FadesInOverAFifthOfASecondThenCountsDownAndCloses) {
  const int before = CNotifyWnd::StackSlot();
  HWND window = (new CNotifyWnd)->Create(L"Hello", nullptr, nullptr, 2);
  ASSERT_TRUE(window);
  EXPECT_EQ(CNotifyWnd::StackSlot(), before + 1);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 0);
  Pass(100);
  EXPECT_NEAR(Platform::ShownOpacity(window), 128, 1);
  Pass(100);
  EXPECT_EQ(Platform::ShownOpacity(window), 255);

  Pass(800);  // the first second of two
  EXPECT_TRUE(IsWindow(window));
  Pass(1000);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CNotifyWnd::StackSlot(), before);
}

}  // namespace
