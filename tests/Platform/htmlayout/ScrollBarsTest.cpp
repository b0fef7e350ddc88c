// Scroll bars: the thumb stands for the shown part of the content at the scroll position, a drag
// of it scrolls by the content it stands for, a press on the track scrolls a page.
#include <gtest/gtest.h>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/ScrollBars.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;

// A list 100 pixels high over 400 pixels of content; a box that fits; one that hides its overflow.
const char kPage[] = R"HTML(<html><body style="margin:0">
<div id="LIST" style="position:absolute; left:0; top:0; width:200px; height:100px; overflow:auto; padding:0; border:0">
  <div style="height:400px">content</div></div>
<div id="FITS" style="position:absolute; left:220px; top:0; width:100px; height:100px; overflow:auto">short</div>
<div id="CLIPS" style="position:absolute; left:0; top:150px; width:100px; height:50px; overflow:hidden">
  <div style="height:300px">hidden</div></div>
</body></html>)HTML";

class ScrollBars : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
    engine_ = Platform::Html::EngineOf(window_);
    list_ = element::root_element(window_).find_first("[id='LIST']");
  }
  void TearDown() override { DestroyWindow(window_); }

  Platform::Html::ScrollBar Bar(const char* id = "LIST") {
    Platform::Html::ScrollBar bar{};
    element el = element::root_element(window_).find_first("[id='%s']", id);
    has_ = Platform::Html::VerticalScrollBar(engine_, static_cast<Platform::Html::Node*>(static_cast<HELEMENT>(el)), &bar);
    return bar;
  }
  LONG ScrollY() {
    POINT pos{};
    RECT view{};
    SIZE content{};
    EXPECT_TRUE(list_.get_scroll_info(pos, view, content));
    return pos.y;
  }
  void Mouse(UINT message, LONG x, LONG y) {
    SendMessageW(window_, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  HWND window_ = nullptr;
  Platform::Html::Engine* engine_ = nullptr;
  element list_;
  bool has_ = false;
};

TEST_F(ScrollBars, OnlyAnElementTheUserScrollsAndThatOverflowsHasOne) {
  Bar("LIST");
  EXPECT_TRUE(has_);
  Bar("FITS");
  EXPECT_FALSE(has_);
  Bar("CLIPS");
  EXPECT_FALSE(has_);
}

TEST_F(ScrollBars, TheThumbStandsForTheShownPartAtTheScrollPosition) {
  const struct {
    LONG scroll;
    LONG top;
  } cases[] = {{0, 0}, {150, 37}, {300, 75}, {900, 75}};
  for (const auto& c : cases) {
    list_.set_scroll_pos(POINT{0, c.scroll});
    const Platform::Html::ScrollBar bar = Bar();
    ASSERT_TRUE(has_);
    EXPECT_EQ(bar.track.right, 200);
    EXPECT_EQ(bar.track.right - bar.track.left, Platform::Html::kScrollBarWidth);
    EXPECT_EQ(bar.thumb.bottom - bar.thumb.top, 25) << c.scroll;  // 100 of 400 shown
    EXPECT_EQ(bar.thumb.top, c.top) << c.scroll;
  }
}

TEST_F(ScrollBars, DraggingTheThumbScrollsAndTheTrackPages) {
  Platform::Html::ScrollBar bar = Bar();
  const LONG x = (bar.track.left + bar.track.right) / 2;
  Mouse(WM_LBUTTONDOWN, x, bar.thumb.top + 5);
  Mouse(WM_MOUSEMOVE, x, bar.thumb.top + 5 + 25);  // a third of its travel of 75
  EXPECT_EQ(ScrollY(), 100);
  Mouse(WM_MOUSEMOVE, x, bar.thumb.top + 5 + 500);  // past the end: held at the end
  EXPECT_EQ(ScrollY(), 300);
  Mouse(WM_LBUTTONUP, x, bar.thumb.top + 5 + 500);
  Mouse(WM_MOUSEMOVE, x, 10);  // released: moving no longer scrolls
  EXPECT_EQ(ScrollY(), 300);
  bar = Bar();
  Mouse(WM_LBUTTONDOWN, x, bar.thumb.top - 10);  // above the thumb: a page up
  Mouse(WM_LBUTTONUP, x, bar.thumb.top - 10);
  EXPECT_EQ(ScrollY(), 200);
  // A press beside the bar is the page's: it scrolls nothing.
  Mouse(WM_LBUTTONDOWN, 50, 50);
  Mouse(WM_LBUTTONUP, 50, 50);
  EXPECT_EQ(ScrollY(), 200);
}

}  // namespace
