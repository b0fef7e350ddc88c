#include <gtest/gtest.h>

#include "Platform/user/ScrollBars.h"
#include "Platform/user/Window.h"
#include "TestWindow.h"

namespace {

bool Shows(HWND window, DWORD bar) { return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & bar) != 0; }

TEST(UserScrollBars, ABarShowsWhileItsRangeIsLargerThanItsPageAndKeepsItsPositionInside) {
  HWND window = UserTest::CreateTestWindow(UserTest::Default);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 400, 700, 0};
  // The last position that shows a whole page is 1000 - 400.
  EXPECT_EQ(SetScrollInfo(window, SB_HORZ, &info, TRUE), 600);
  EXPECT_TRUE(Shows(window, WS_HSCROLL));
  EXPECT_FALSE(Shows(window, WS_VSCROLL));
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 600);

  SCROLLINFO page{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 1000, 0, 0};
  EXPECT_EQ(SetScrollInfo(window, SB_HORZ, &page, TRUE), 0);
  EXPECT_FALSE(Shows(window, WS_HSCROLL));

  SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &read));
  EXPECT_EQ(read.nMax, 999);
  EXPECT_EQ(read.nPage, 1000u);
  EXPECT_EQ(SetScrollInfo(window, 7, &info, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, &read));
  DestroyWindow(window);
}

}  // namespace
