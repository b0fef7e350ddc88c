// The tab strip under the test's own screen: an application tab's panel gets one browser showing
// the application's page, and a second request for its widget makes none.
#include <memory>

#include "Common/LibResource.h"
#include "Platform/htmlayout/HTMLayoutTypes.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/webbrowser/WebTestScreen.h"  // tests/Platform/webbrowser
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/WebCoreFixture.h"
#include "Tessel/ui/main/MainTabView.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class TabStripScreen : public WebTest::Screen {
 protected:
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    web = std::make_unique<WebCoreTest::WebCore>(Platform::Utf8ToWide(Url("")));
    Serve("/app.htm", "<html><head><title>App</title></head><body>the application</body></html>");
    tabs.Create(top, RECT{0, 0, 300, 400});
  }
  void TearDown() override {
    if (tabs.m_hWnd && IsWindow(tabs.m_hWnd)) DestroyWindow(tabs.m_hWnd);
    web.reset();
    WebTest::Screen::TearDown();
  }
  size_t AppRequests() const {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.target.rfind("/app.htm", 0) == 0 ? 1 : 0;
    return n;
  }

  std::unique_ptr<WebCoreTest::WebCore> web;
  CMainTabView tabs;
};

using TabStrip = TabStripScreen;

TEST_F(TabStrip, AnApplicationTabGetsOneBrowserOnItsPage) {
  UI::AppsT<UI::UiData> apps;
  UI::AppinfoT<SmartData::IData> app;
  app.command = L"addpage";
  app.url = Platform::Utf8ToWide(Url("/app.htm"));
  app.hint = L"App";
  app.icon = L"meeting.png";
  app.valid = true;
  apps.apps.push_back(app);
  LRESULT result = 0;
  ASSERT_TRUE(tabs.ProcessWindowMessage(tabs.m_hWnd, UI::AppsT<UI::UiData>::kType, reinterpret_cast<WPARAM>(&apps), 0,
                                        result, 0));
  ASSERT_EQ(tabs.BrowserCount(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return AppRequests() == 1; }));
  HWND browser = tabs.Tabs()[0].browser;
  ASSERT_NE(browser, nullptr);

  // The widget asking again (a page that makes its widgets anew) gets no second browser.
  element widget = tabs.GetRootElement().find_first("[id='webctrl_1']");
  NMHL_CREATE_CONTROL again{};
  again.helement = widget;
  again.inHwndParent = tabs.m_hWnd;
  tabs.OnCreateControl(&again);
  EXPECT_EQ(again.outControlHwnd, nullptr);
  EXPECT_EQ(tabs.BrowserCount(), 1u);
  PumpFor(300);
  EXPECT_EQ(AppRequests(), 1u);
}

}  // namespace
