// The notification pop-up on the test's own X screen: its cut corners show the screen behind.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

// Runs the message loop until `done` holds; the real-time bound only keeps a broken test from
// hanging.
bool PumpUntil(const std::function<bool()>& done) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  const DWORD start = GetTickCount();
  MSG msg{};
  while (!done() && GetTickCount() - start < 10000) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) break;
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  return done();
}

bool ScreenShows(int x, int y, int r, int g, int b) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  if (!shot) return false;
  const guchar* p = gdk_pixbuf_read_pixels(shot);
  const bool same = std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
  g_object_unref(shot);
  return same;
}

TEST(NotifyWndScreen, ItsCutCornersShowTheScreenBehind) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  RECT area{0, 0, 640, 480};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  HWND window = (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0);
  ASSERT_TRUE(window);
  ASSERT_TRUE(Platform::HasDisplay());
  RECT rect{};
  GetWindowRect(window, &rect);
  // The page beside each corner, the screen's black in it.
  EXPECT_TRUE(PumpUntil([&] { return !ScreenShows(rect.left + 1, rect.top, 0, 0, 0); }));
  EXPECT_TRUE(ScreenShows(rect.left, rect.top, 0, 0, 0));
  EXPECT_TRUE(ScreenShows(rect.right - 1, rect.bottom - 1, 0, 0, 0));
  EXPECT_FALSE(ScreenShows(rect.right - 2, rect.bottom - 1, 0, 0, 0));

  // Closed, it collapses toward its centre and then leaves the screen.
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  const int centreX = (rect.left + rect.right) / 2;
  const int centreY = (rect.top + rect.bottom) / 2;
  EXPECT_FALSE(ScreenShows(centreX, centreY, 0, 0, 0)) << "still there as it starts";
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(centreX, centreY, 0, 0, 0); }));
}

}  // namespace
