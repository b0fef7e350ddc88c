// Window shapes and animations, headless: the region a window keeps, the opacity it shows with
// and its visibility while a fade or a collapse runs on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Layered.h"
#include "Platform/user/WindowShape.h"
#include "TestWindow.h"

using UserTest::CreateTestWindow;
using UserTest::Default;

namespace {

// Dispatches what is queued; how many messages that was.
int Drain() {
  int count = 0;
  MSG msg;
  for (; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++count) DispatchMessageW(&msg);
  return count;
}

HWND Popup(DWORD exStyle = WS_EX_LAYERED) {
  HWND window = CreateTestWindow(Default, nullptr, WS_POPUP, L"", L"UserTestWindow", exStyle);
  MoveWindow(window, 100, 100, 200, 100, FALSE);
  return window;
}

TEST(UserShapes, AWindowKeepsTheRegionItWasGivenUntilAnotherOrItsEnd) {
  HWND window = Popup();
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window, copy), RGN_ERROR);  // none yet: the whole window

  HRGN first = CreateRoundRectRgn(0, 0, 201, 101, 2, 2);
  EXPECT_TRUE(SetWindowRgn(window, first, TRUE));
  EXPECT_EQ(GetWindowRgn(window, copy), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(copy, 0, 0));
  EXPECT_TRUE(PtInRegion(copy, 1, 0));

  // A new region replaces the old one, which the window deletes.
  EXPECT_TRUE(SetWindowRgn(window, CreateRectRgn(10, 10, 20, 20), FALSE));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(first)));
  EXPECT_EQ(GetWindowRgn(window, copy), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(copy, 10, 10));

  EXPECT_TRUE(SetWindowRgn(window, nullptr, FALSE));
  EXPECT_EQ(GetWindowRgn(window, copy), RGN_ERROR);

  HRGN last = CreateRectRgn(0, 0, 5, 5);
  SetWindowRgn(window, last, FALSE);
  DestroyWindow(window);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(last)));  // gone with the window
  EXPECT_FALSE(SetWindowRgn(window, CreateRectRgn(0, 0, 1, 1), FALSE));
  DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
}

TEST(UserShapes, AFadeRunsOnTheClockShowingAtOnceAndHidingAtTheEnd) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  HWND window = Popup();
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 204, LWA_ALPHA));
  EXPECT_EQ(Platform::ShownOpacity(window), 204);

  ASSERT_TRUE(AnimateWindow(window, 500, AW_BLEND));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 0);
  EXPECT_FALSE(AnimateWindow(window, 500, AW_BLEND));  // already shown
  clock.Advance(250);
  Drain();
  EXPECT_EQ(Platform::ShownOpacity(window), 102);
  clock.Advance(250);
  Drain();
  EXPECT_EQ(Platform::ShownOpacity(window), 204);
  BYTE alpha = 0;
  GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 204);  // the fade never touches the window's own opacity

  ASSERT_TRUE(AnimateWindow(window, 200, AW_BLEND | AW_HIDE));
  clock.Advance(100);
  Drain();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 102);
  clock.Advance(100);
  Drain();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 204);
  EXPECT_FALSE(AnimateWindow(window, 200, AW_BLEND | AW_HIDE));  // already hidden

  // Without time there is nothing to wait for.
  ASSERT_TRUE(AnimateWindow(window, 0, AW_BLEND));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 204);
  DestroyWindow(window);
  EXPECT_FALSE(AnimateWindow(window, 200, AW_BLEND));
}

TEST(UserShapes, AnAnimationIsRefusedWhereItCannotRun) {
  HWND window = Popup(0);
  HWND child = CreateTestWindow(Default, window, WS_CHILD);
  EXPECT_FALSE(AnimateWindow(child, 100, AW_BLEND));  // fades are for top-level windows
  HWND owned = CreateTestWindow(Default, window, WS_POPUP);
  EXPECT_TRUE(AnimateWindow(owned, 100, AW_BLEND)) << "an owned pop-up is a top-level window";
  EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 100, LWA_ALPHA));
  EXPECT_EQ(Platform::ShownOpacity(window), 255);
  DestroyWindow(window);

  // A window destroyed while hidden has nothing to hide.
  BOOL animated = TRUE;
  HWND hidden = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DESTROY) animated = AnimateWindow(h, 200, AW_BLEND | AW_HIDE);
    return Default(h, m, wp, lp);
  }, nullptr, WS_POPUP);
  DestroyWindow(hidden);
  EXPECT_FALSE(animated);
}

// Closing a shown window fades it out from WM_DESTROY: the window is gone at once, what the
// display shows of it plays the fade out and then goes too.
TEST(UserShapes, AWindowDestroyedWhileShownPlaysOutItsFade) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  BOOL animated = FALSE;
  HWND window = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DESTROY) animated = AnimateWindow(h, 200, AW_BLEND | AW_HIDE);
    return Default(h, m, wp, lp);
  }, nullptr, WS_POPUP | WS_VISIBLE, L"", L"UserTestWindow", WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, 204, LWA_ALPHA);
  DestroyWindow(window);
  EXPECT_TRUE(animated);
  EXPECT_FALSE(IsWindow(window));
  clock.Advance(100);
  Drain();
  EXPECT_EQ(Platform::ShownOpacity(window), 102);  // the window's own opacity, half faded
  clock.Advance(100);
  EXPECT_GT(Drain(), 0);
  EXPECT_EQ(Platform::ShownOpacity(window), 255);  // nothing is left of it
  clock.Advance(100);
  EXPECT_EQ(Drain(), 0) << "the fade's timer ended with it";
}

TEST(UserShapes, ACollapseTowardTheCentreHidesAtItsEnd) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  HWND window = Popup(0);
  ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(AnimateWindow(window, 200, AW_HIDE | AW_CENTER));
  clock.Advance(100);
  Drain();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 255);  // no fade in a collapse
  clock.Advance(100);
  Drain();
  EXPECT_FALSE(IsWindowVisible(window));
  DestroyWindow(window);
}

}  // namespace
