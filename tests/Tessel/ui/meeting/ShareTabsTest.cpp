// The share pages' tab strip on a page of its markup: tabs ordered by page id and numbered by
// place, the selection handed on when a selected tab goes, and the expand and collapse events the
// page is posted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/ui/meeting/ShareTabs.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

// The page's own tab "_home" is the strip's default; it stands after the tab box.
const char kPage[] =
    "<html><body><div class=\"tabs8\">"
    "<div class=\"strip\" style=\"display: none\"><div panels></div>"
    "<div panel=\"panel-home\" name=\"_home\" default>Home</div></div>"
    "<div name=\"panel-home\"></div>"
    "</div></body></html>";

// The expand and collapse events posted to the tabs, as "+<page id>" and "-<page id>".
struct Recorder : htmlayout::event_handler {
  Recorder() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  BOOL handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) override {
    if (params.cmd != ELEMENT_EXPANDED && params.cmd != ELEMENT_COLLAPSED) return FALSE;
    std::wstring page = element(params.heTarget).attribute("page_id");
    if (page.empty()) page = element(params.heTarget).attribute("name");
    events.push_back((params.cmd == ELEMENT_EXPANDED ? L"+" : L"-") + page);
    return FALSE;
  }
  std::vector<std::wstring> events;
};

class ShareTabs : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
    ASSERT_TRUE(table);
    GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  }
  static void TearDownTestSuite() { SetLibResource(nullptr); }

  void SetUp() override {
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_TRUE(WTL::LoadPageHtml(window_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1, nullptr));
    recorder_.attach_window(window_);
    tabs_.BindStrip(element::root_element(window_));
    ASSERT_TRUE(tabs_.Root().is_valid());
  }
  void TearDown() override {
    recorder_.detach_window(window_);
    DestroyWindow(window_);
  }

  // Delivers the posted events and takes them.
  std::vector<std::wstring> Posted() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::vector<std::wstring> taken;
    taken.swap(recorder_.events);
    return taken;
  }
  // The page tabs of the tab box, each as "<page id>:<title>".
  std::vector<std::wstring> Strip() const {
    std::vector<std::wstring> tabs;
    for (const element& tab : tabs_.Root().find_all(":root>.strip>[panels]>[panel]")) {
      tabs.push_back(tab.attribute("page_id") + L":" + tab.find_first(".text").text());
    }
    return tabs;
  }
  element Tab(uint32_t id) const { return tabs_.Root().find_first("[panels]>[page_id='%u']", id); }
  element Panel(uint32_t id) const { return tabs_.Root().find_first(":root>[name='panel-id-%u']", id); }

  HWND window_ = nullptr;
  Recorder recorder_;
  CShareTabs tabs_;
};

TEST_F(ShareTabs, PagesStandInTheOrderOfTheirIdsAndAreTitledByTheirPlace) {
  tabs_.AddTab(300, {}, false);
  tabs_.AddTab(100, {L"Intro", L"The first slides"}, false);
  tabs_.AddTab(200, {}, false);
  EXPECT_EQ(Strip(), (std::vector<std::wstring>{L"100:Page 1", L"200:Page 2", L"300:Page 3"}))
      << "a tab's own text gives way to its number";
  EXPECT_EQ(CShareTabs::MakeTabTitle(2), L"Page 2");
  EXPECT_EQ(Tab(100).attribute("title"), L"The first slides");
  EXPECT_FALSE(Tab(300).get_attribute("title"));
  EXPECT_EQ(tabs_.Root().find_first(".strip").get_style_attribute("display"), L"block");

  const element close = Tab(300).find_first("button");
  EXPECT_EQ(close.attribute("name"), L"_close");
  EXPECT_EQ(close.attribute("type"), L"icon");
  EXPECT_EQ(close.attribute("page_id"), L"300");
  const element widget = Panel(300).find_first(":root>widget");
  EXPECT_EQ(widget.attribute("type"), L"control");
  EXPECT_EQ(widget.attribute("id"), L"control_300");
  EXPECT_EQ(widget.attribute("page_id"), L"300");
  EXPECT_EQ(Panel(300).parent(), tabs_.Root());
}

TEST_F(ShareTabs, ASelectedTabThatGoesHandsTheSelectionToTheTabBeforeElseAfterElseTheDefault) {
  for (uint32_t id : {100u, 200u, 300u}) tabs_.AddTab(id, {}, false);
  tabs_.SelectTabById(200);
  EXPECT_EQ(tabs_.GetSelectedPageId(), 200u);
  tabs_.RemoveTab(200);
  EXPECT_EQ(tabs_.GetSelectedPageId(), 100u) << "the middle tab hands on to the one before";
  EXPECT_FALSE(Tab(200).is_valid());
  EXPECT_FALSE(Panel(200).is_valid());
  EXPECT_EQ(Strip(), (std::vector<std::wstring>{L"100:Page 1", L"300:Page 2"}));

  tabs_.RemoveTab(100);
  EXPECT_EQ(tabs_.GetSelectedPageId(), 300u) << "the first tab hands on to the next";
  tabs_.RemoveTab(300);
  EXPECT_EQ(tabs_.GetSelectedName(), L"_home") << "the last tab hands on to the strip's default";
  EXPECT_EQ(tabs_.GetSelectedPageId(), 0u);
  EXPECT_TRUE(Strip().empty());

  tabs_.RemoveTab(999);
  EXPECT_EQ(tabs_.GetSelectedName(), L"_home");
}

TEST_F(ShareTabs, SelectingExpandsThePanelAndPostsTheTabsEventsOnce) {
  tabs_.AddTab(100, {}, true);
  EXPECT_EQ(Posted(), std::vector<std::wstring>{L"+100"});
  tabs_.AddTab(200, {}, false);
  tabs_.SelectTabById(200);
  EXPECT_EQ(Posted(), (std::vector<std::wstring>{L"-100", L"+200"}));
  EXPECT_TRUE(Panel(200).get_state(STATE_EXPANDED));
  EXPECT_TRUE(Panel(100).get_state(STATE_COLLAPSED));
  EXPECT_EQ(Panel(100).attribute("selected"), L"false");
  EXPECT_TRUE(Tab(200).get_state(STATE_CURRENT));
  EXPECT_FALSE(Tab(100).get_state(STATE_CURRENT));

  tabs_.SelectTab(Tab(200));
  tabs_.SelectTabById(200);
  tabs_.SelectTabByName(L"_home");
  EXPECT_EQ(Posted(), (std::vector<std::wstring>{L"-200", L"+_home"})) << "only the change of tab posts";
  tabs_.SelectTabByName(L"_HOME");
  tabs_.SelectTabById(0);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(tabs_.GetSelectedName(), L"_home");
}

TEST_F(ShareTabs, WithoutASelectedPageOrAStripThereIsNoPageAndNothingIsAdded) {
  EXPECT_EQ(tabs_.GetSelectedPageId(), 0u);
  EXPECT_EQ(tabs_.GetSelectedName(), L"");
  tabs_.AddTab(100, {}, false);
  EXPECT_EQ(tabs_.GetSelectedPageId(), 0u) << "added without selecting";

  CShareTabs unbound;
  unbound.BindStrip(element::root_element(window_).find_first("[panels]"));
  EXPECT_FALSE(unbound.Root().is_valid());
  EXPECT_FALSE(unbound.AddTab(5, {}, true).is_valid());
  EXPECT_EQ(unbound.GetSelectedPageId(), 0u);
  unbound.RemoveTab(100);
  EXPECT_TRUE(Tab(100).is_valid());
}

}  // namespace
