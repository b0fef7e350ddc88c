// A message appended to a conversation costs the same however long the conversation is: once its
// list scrolls its content, the new item alone is styled and laid out below the others (the
// page's document is not made again), the oldest one taken out past an item limit moves the
// others up, and each lands where a layout of the whole page puts it.
#include <gtest/gtest.h>

#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Layout.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;

const char kPage[] = R"HTML(<html><head><style>
  #message { display: block; height: 300px; overflow: hidden; overflow-y: auto; padding: 4px 0; }
  #message > option { display: block; padding: 6px 16px 2px 16px; }
  .avatar { float: left; width: 32px; height: 32px; margin-right: 8px; }
  .message { display: inline-block; max-width: 300px; padding: 6px 10px; border: 1px solid #ccc; }
  .head { display: block; margin-left: 40px; color: #888; font-size: 11px; }
</style></head><body style="margin:0"><widget type="message" id="message"></widget></body></html>)HTML";

class AppendCost : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
    list_ = element::root_element(window_).find_first("[id='message']");
    ASSERT_TRUE(list_);
  }
  void TearDown() override { DestroyWindow(window_); }

  // A message item as the conversation control builds it, appended as it appends one.
  element Append(int n) {
    element item = element::create("option");
    element content = element::create("div");
    content.set_attribute("class", L"content");
    element avatar = element::create("div");
    avatar.set_attribute("class", L"avatar");
    content.append(avatar);
    element text = element::create("div", (L"Message number " + std::to_wstring(n) + L", a line of a conversation").c_str());
    text.set_attribute("class", L"message");
    content.append(text);
    item.append(content);
    element head = element::create("div", L"Ann 12:00");
    head.set_attribute("class", L"head");
    item.append(head);
    list_.append(item);
    item.scroll_to_view();
    list_.update();
    return item;
  }
  const Platform::Html::Layout& Laid() const { return *Platform::Html::EngineOf(window_)->CurrentLayout(); }

  HWND window_ = nullptr;
  element list_;
};

TEST_F(AppendCost, OnlyTheNewItemIsLaidOutWhateverTheLengthOfTheConversation) {
  int n = 0;
  for (const int length : {100, 2000}) {
    SCOPED_TRACE(length);
    while (n < length) Append(n++);
    const size_t builds = Laid().Builds();
    const size_t followed = Laid().FollowedElements();
    element previous = list_.child(list_.children_count() - 1);
    element newest = Append(n++);
    EXPECT_EQ(Laid().Builds(), builds) << "no new document";
    EXPECT_EQ(Laid().FollowedElements(), followed + 1);
    // Right below the one before, and scrolled into the list's view.
    const RECT above = previous.get_location(ROOT_RELATIVE | BORDER_BOX);
    const RECT placed = newest.get_location(ROOT_RELATIVE | BORDER_BOX);
    EXPECT_EQ(placed.top, above.bottom);
    const RECT view = list_.get_location(ROOT_RELATIVE | PADDING_BOX);
    EXPECT_LE(placed.bottom, view.bottom);
    EXPECT_GT(placed.top, view.top);
    // Where a layout of the whole page puts it.
    list_.set_attribute("data-relayout", std::to_wstring(n).c_str());
    EXPECT_EQ(newest.get_location(ROOT_RELATIVE | BORDER_BOX).top, placed.top);
    EXPECT_EQ(Laid().Builds(), builds + 1);
  }
}

TEST_F(AppendCost, TheOldestTakenOutPastTheLimitMovesTheOthersUp) {
  for (int n = 0; n < 50; ++n) Append(n);
  const size_t builds = Laid().Builds();
  element second = list_.child(1);
  list_.child(0).destroy();
  Append(50);
  EXPECT_EQ(Laid().Builds(), builds);
  EXPECT_EQ(list_.children_count(), 50u);
  const LONG moved = second.get_location(ROOT_RELATIVE | BORDER_BOX).top;
  list_.set_attribute("data-relayout", L"1");
  EXPECT_EQ(second.get_location(ROOT_RELATIVE | BORDER_BOX).top, moved) << "as the whole page lays it out";
  EXPECT_EQ(Laid().Builds(), builds + 1);
}

}  // namespace
