#include <gtest/gtest.h>

#include "Platform/user/User.h"
#include "Tessel/ui/framework/FullScreen.h"

namespace {

const wchar_t kClass[] = L"FullScreenTestWindow";

HWND MakeWindow(HWND parent, DWORD style, int x, int y, int width, int height) {
  static const ATOM registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(registered, 0);
  return CreateWindowExW(0, kClass, L"", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

RECT RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right, right);
  EXPECT_EQ(rect.bottom, bottom);
}

// A 1000 x 700 frame at (100, 50) whose content sits 8 pixels in on the left, right and bottom
// and 30 below the top, on the headless 1920 x 1080 screen.
class FullScreenFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = MakeWindow(nullptr, WS_POPUP, 100, 50, 1000, 700);
    content_ = MakeWindow(frame_, WS_CHILD, 8, 30, 984, 662);
    ASSERT_NE(content_, nullptr);
  }
  void TearDown() override { DestroyWindow(frame_); }

  HWND frame_ = nullptr;
  HWND content_ = nullptr;
};

TEST_F(FullScreenFrame, ContentCoversTheScreenAndLeavingRestores) {
  CFullScreen full;
  full.Attach(frame_, content_);
  EXPECT_FALSE(full.IsFullScreen());
  full.Enter();
  ASSERT_TRUE(full.IsFullScreen());
  ExpectRect(RectOf(frame_), -8, -30, 1928, 1088);
  // The frame's layout sizes its content; here the content keeps its size and its place in it.
  EXPECT_EQ(RectOf(content_).left, 0);
  EXPECT_EQ(RectOf(content_).top, 0);
  EXPECT_EQ(full.GetFullScreenSize().cx, 1936);
  EXPECT_EQ(full.GetFullScreenSize().cy, 1118);

  full.Enter();  // already there: the first saved position stays
  full.Leave();
  EXPECT_FALSE(full.IsFullScreen());
  ExpectRect(RectOf(frame_), 100, 50, 1100, 750);
  EXPECT_EQ(full.GetFullScreenSize().cx, 1920);
  full.Leave();
  ExpectRect(RectOf(frame_), 100, 50, 1100, 750);
}

TEST_F(FullScreenFrame, WithoutAFittingContentTheFrameTakesTheScreen) {
  CFullScreen full;
  full.Attach(frame_, nullptr);
  full.Enter();
  ExpectRect(RectOf(frame_), 0, 0, 1920, 1080);
  full.Leave();

  HWND larger = MakeWindow(frame_, WS_CHILD, 0, 0, 1200, 100);
  ExpectRect(CFullScreen::CalcFullScreenRect(frame_, larger), 0, 0, 1920, 1080);
}

TEST(FullScreen, WithoutAFrameNothingMoves) {
  CFullScreen full;
  full.Enter();
  EXPECT_FALSE(full.IsFullScreen());
  EXPECT_EQ(full.GetFullScreenSize().cx, 1920);
  EXPECT_EQ(full.GetFullScreenSize().cy, 1080);
}

}  // namespace
