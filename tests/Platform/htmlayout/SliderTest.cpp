// The engine's slider: its value set by code, by the mouse pressed and dragged over its track and
// by the keys once focused, each change by the user raising BUTTON_STATE_CHANGED.
#include <gtest/gtest.h>

#include "HtmlTestHost.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;

const char kPage[] =
    "<html><body style='margin: 0'>"
    "<div id='S' style='behavior: slider; width: 200px; height: 10px; margin-left: 20px; margin-top: 10px' "
    "value='60'><span class='fill' style='display: block; height: 10px'></span></div>"
    "<div id='T' style='behavior: slider; width: 100px; height: 10px' min='0' max='10' step='2' value='4'></div>"
    "</body></html>";

class HtmlSlider : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HTMLayoutLoadHtml(host_.window, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
  }
  element Slider(const char* id = "S") { return host_.ById(id); }
  std::wstring Fill() { return Slider().find_first(".fill").get_style_attribute("width"); }
  int Value(const char* id = "S") { return Slider(id).get_value().get(-1); }
  size_t Changes() { return host_.EventsOf(BUTTON_STATE_CHANGED).size(); }
  // A mouse message at `share` of the track's width (beyond it outside 0 ... 1), over its middle.
  void Mouse(UINT message, double share, WPARAM buttons = MK_LBUTTON) {
    const RECT box = Slider().get_location(ROOT_RELATIVE | CONTENT_BOX);
    const int x = box.left + static_cast<int>(share * (box.right - box.left));
    SendMessageW(host_.window, message, buttons, MAKELPARAM(x, (box.top + box.bottom) / 2));
  }

  HtmlTestHost host_;
};

TEST_F(HtmlSlider, CodeSetsTheValueWithinItsRangeAndTheFillFollowsWithoutAnEvent) {
  EXPECT_EQ(Value(), 60);
  EXPECT_EQ(Fill(), L"60%");
  const struct {
    int set, shown;
  } cases[] = {{25, 25}, {150, 100}, {-5, 0}, {80, 80}};
  for (const auto& c : cases) {
    Slider().set_value(json::value(c.set));
    EXPECT_EQ(Value(), c.shown) << c.set;
    EXPECT_EQ(Slider().attribute("value"), std::to_wstring(c.shown)) << c.set;
    EXPECT_EQ(Fill(), std::to_wstring(c.shown) + L"%") << c.set;
  }
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(HtmlSlider, APressMovesTheValueThereAndADragFollowsTheMouseUntilReleased) {
  Mouse(WM_LBUTTONDOWN, 0.25);
  EXPECT_EQ(Value(), 25);
  Mouse(WM_MOUSEMOVE, 0.75);
  EXPECT_EQ(Value(), 75);
  EXPECT_EQ(Fill(), L"75%");
  Mouse(WM_MOUSEMOVE, 2.0);
  EXPECT_EQ(Value(), 100) << "held outside the track: its end";
  Mouse(WM_LBUTTONUP, 2.0, 0);
  Mouse(WM_MOUSEMOVE, 0.1, 0);
  EXPECT_EQ(Value(), 100) << "released: the mouse no longer moves it";
  const std::vector<RecordedEvent> changes = host_.EventsOf(BUTTON_STATE_CHANGED);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].target, L"S");
}

TEST_F(HtmlSlider, TheKeysMoveAFocusedSliderByItsStepsAndToItsEnds) {
  ASSERT_TRUE(Platform::HtmlDriver::Click(Slider("T")));  // focuses it (and moves it to its start)
  Slider("T").set_value(json::value(4));
  const size_t before = Changes();
  const struct {
    UINT key;
    int value;
  } keys[] = {{VK_RIGHT, 6}, {VK_UP, 8}, {VK_LEFT, 6}, {VK_DOWN, 4}, {VK_END, 10}, {VK_RIGHT, 10},
              {VK_HOME, 0},  {VK_LEFT, 0}, {VK_PRIOR, 10}, {VK_NEXT, 0}};
  for (const auto& k : keys) {
    ASSERT_TRUE(Platform::HtmlDriver::PressKey(host_.window, k.key));
    EXPECT_EQ(Value("T"), k.value) << k.key;
  }
  EXPECT_EQ(Changes() - before, 8u) << "a key at an end changes nothing and tells nothing";
}

}  // namespace
