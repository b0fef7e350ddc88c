// The main window's tab strip headless on a logged-in core: the application tabs and command
// items it makes from the application list, when it asks for that list, and what its commands
// open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "../contacts/PanelFixture.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/main/CTask_LoadApps.h"
#include "Tessel/ui/main/WebView.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;
typedef UI::AppsT<UI::UiData> Apps;

void Settings(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Tabs.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"im\"/><Section value=\"url\"/><Section value=\"config\"/></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  ASSERT_TRUE(added);
  GetAppConfig()->SetString(section, key, value);
}

Apps List(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> apps) {
  Apps list;
  for (const auto& a : apps) {
    UI::AppinfoT<SmartData::IData> app;
    app.command = a.first;
    app.url = a.second;
    app.hint = std::wstring(L"Hint ") + a.second;
    app.icon = L"http://127.0.0.1:9/icon.png";
    app.valid = true;
    list.apps.push_back(app);
  }
  return list;
}

class TabStrip : public PanelTest::PanelFixture {
 protected:
  void TearDown() override {
    Settings(L"config", L"enableminipage", L"");
    Settings(L"url", L"tabs", L"");
    Settings(L"im", L"download", L"");
    PanelFixture::TearDown();
  }
  CMainTabView& Tabs() { return host_->tabs; }
  element Strip() { return Tabs().GetRootElement().find_first("#mini_tabs > div[class='strip']"); }
  std::vector<std::wstring> StripItems() {
    std::vector<std::wstring> items;
    element strip = Strip();
    for (unsigned i = 1; i < strip.children_count(); ++i) items.push_back(strip.child(i).attribute("title"));
    return items;
  }
  size_t TabRequests() const {
    size_t n = 0;
    for (const auto& r : http_.Requests()) n += r.target.rfind("/tabs.xml", 0) == 0 ? 1 : 0;
    return n;
  }
  static std::string OpenLog() { return TestEnv::Root() + "/home/xdg-open.log"; }
  static std::string Opened() { return TestEnv::FileExists(OpenLog()) ? TestEnv::ReadFile(OpenLog()) : ""; }

  TestHttp::Server http_;
};

TEST_F(TabStrip, ApplicationsBecomeTabsAndCommandItemsInFrontOfEarlierLists) {
  OpenPanel();
  EXPECT_NE(Strip().get_style_attribute("display"), L"block");
  Apps first = List({{L"addpage", L"http://127.0.0.1:9/a"}, {L"openlink", L"http://127.0.0.1:9/b"}});
  EXPECT_EQ(Offer(first), 1);
  EXPECT_EQ(Strip().get_style_attribute("display"), L"block");
  element a = Strip().child(1), b = Strip().child(2);
  EXPECT_EQ(a.attribute("panel"), L"panel-id1");
  element panel = Tabs().GetRootElement().find_first("#mini_tabs > [name='panel-id1']");
  ASSERT_TRUE(panel.is_valid());
  element widget = panel.find_first("widget");
  EXPECT_EQ(widget.attribute("id"), L"webctrl_1");
  EXPECT_EQ(widget.attribute("type"), L"control");
  EXPECT_EQ(a.find_first(".icon").get_style_attribute("foreground-image"), L"url('http://127.0.0.1:9/icon.png')");
  EXPECT_EQ(b.attribute("id"), L"panel-id2");
  EXPECT_EQ(b.attribute("class"), L"command");
  EXPECT_EQ(b.attribute("command"), L"openlink");
  EXPECT_EQ(b.attribute("url"), L"http://127.0.0.1:9/b");
  EXPECT_EQ(Tabs().BrowserCount(), 1u);

  // A url already listed is dropped; a later list goes in front, in its own order.
  Apps second = List({{L"popup", L"http://127.0.0.1:9/c"}, {L"addpage", L"http://127.0.0.1:9/a"},
                      {L"openapp", L"Tool"}});
  second.apps[2].icon = L"x.png'); background: url(http://evil/";
  Offer(second);
  EXPECT_EQ(Tabs().Tabs().size(), 4u);
  EXPECT_EQ(StripItems(), (std::vector<std::wstring>{L"Hint http://127.0.0.1:9/c", L"Hint http://127.0.0.1:9/a",
                                                      L"Hint Tool", L"Hint http://127.0.0.1:9/b"}));
  EXPECT_EQ(Strip().child(3).find_first(".icon").get_style_attribute("foreground-image"), L"");
  EXPECT_EQ(Tabs().BrowserCount(), 1u);
}

TEST_F(TabStrip, TheListIsAskedForOnlyWhenEnabledWithAnAddressAndOnce) {
  TestHttp::Response list;
  list.body = "<settings><section value=\"apps\"><a command=\"openlink\" url=\"http://127.0.0.1:9/x\" icon=\"x.png\"/></section></settings>";
  http_.SetRoute("/tabs.xml", list);
  const std::wstring url = Platform::Utf8ToWide(http_.Url("/tabs.xml"));
  const struct {
    const wchar_t *enabled, *address;
    size_t requests;
  } cases[] = {{L"1", url.c_str(), 1}, {L"0", url.c_str(), 0}, {L"1", L"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enableminipage " << c.enabled << ", address " << (*c.address ? "set" : "empty"));
    DeleteFileW(CTask_LoadApps::LocalCopyPath().c_str());  // else the copy is read, not fetched
    Settings(L"config", L"enableminipage", c.enabled);
    Settings(L"url", L"tabs", c.address);
    const size_t before = TabRequests();
    OpenPanel();
    Tabs().LoadTabs();  // the page loaded again
    for (int i = 0; i < 6; ++i) Tick();
    if (c.requests) {
      EXPECT_TRUE(CoreTest::PumpUntil([&] {
        clock_.Advance(20);
        return Tabs().Tabs().size() == 1;
      })) << TabRequests();
    }
    EXPECT_EQ(TabRequests() - before, c.requests);
    host_.reset();
  }
}

TEST_F(TabStrip, CommandsOpenWebAddressesOnlyAndAMissingProgramItsDownloadPage) {
  OpenPanel();
  Tabs().OnPopupLink(L"");
  Tabs().OnPopupLink(L"file:///etc/passwd");
  Tabs().OnOpenLink(L"file:///etc/passwd");
  Tabs().OnOpenLink(L"");
  EXPECT_EQ(core_->QueryFrame(CWebView::kFrameKind, 0, 0, nullptr), nullptr);
  Tabs().OnPopupLink(L"http://127.0.0.1:9/popup");
  EXPECT_NE(core_->QueryFrame(CWebView::kFrameKind, 0, 0, nullptr), nullptr);
  Tabs().OnOpenLink(L"https://127.0.0.1:9/link");
  Settings(L"im", L"download", L"http://127.0.0.1:9/get");
  Tabs().OnOpenApp(L"NoSuchCompanion");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Opened().find("[http://127.0.0.1:9/get") != std::string::npos; }))
      << Opened();
  EXPECT_NE(Opened().find("[https://127.0.0.1:9/link"), std::string::npos);
  EXPECT_EQ(Opened().find("file:"), std::string::npos);
}

}  // namespace

namespace {

// The strip as the person uses it: a press and release on the painted item, through the engine's
// own mouse path, reaches the item's command.
class MainTabStrip : public TabStrip {
 protected:
  void SetUp() override {
    TabStrip::SetUp();
    programs_ = TestEnv::Root() + "/programs/";
    const std::string companion = programs_ + "Companion";
    TestEnv::WriteFile(companion, TestEnv::ReadFile(TestEnv::SourceDir() + "/tests/Tessel/ui/main/companion-recorder"));
    chmod(companion.c_str(), 0755);
    record_ = TestEnv::Root() + "/companion.log";
    setenv("TESSEL_COMPANION_LOG", record_.c_str(), 1);
    Settings(L"config", L"exec_programs", L"Companion");
  }
  void TearDown() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    Settings(L"config", L"exec_programs", L"");
    TabStrip::TearDown();
  }
  void ClickItem(unsigned index) {
    element item = Strip().child(index);
    ASSERT_TRUE(item.is_valid()) << index;
    const RECT box = item.get_location(ROOT_RELATIVE | BORDER_BOX);
    RECT shown{};
    GetClientRect(Tabs().m_hWnd, &shown);
    ASSERT_GT(box.right - box.left, 4) << "item " << index << " is not painted";
    ASSERT_LE(box.right, shown.right) << "item " << index << " lies beyond the strip's width";
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageW(Tabs().m_hWnd, WM_MOUSEMOVE, 0, at);
    SendMessageW(Tabs().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Tabs().m_hWnd, WM_LBUTTONUP, 0, at);
  }
  std::string Recorded() const { return TestEnv::FileExists(record_) ? TestEnv::ReadFile(record_) : ""; }

  std::string programs_;
  std::string record_;
};

TEST_F(MainTabStrip, AClickedItemOpensItsWebPageAndStartsItsProgram) {
  OpenPanel();
  Apps list = List({{L"openlink", L"http://127.0.0.1:9/clicked"}, {L"openapp", L"Companion"}});
  list.apps[0].hint = L"Web";  // short, so both items show in the strip's width
  list.apps[1].hint = L"Tool";
  Offer(list);
  ClickItem(1);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Opened().find("[http://127.0.0.1:9/clicked") != std::string::npos; }))
      << Opened();
  Platform::SetModuleFolder(Platform::Utf8ToWide(programs_));
  ClickItem(2);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !Recorded().empty(); })) << "the program did not start";
  EXPECT_EQ(Recorded().rfind("[kivo:dologin?user=", 0), 0u) << Recorded();
}

// A link, an application entry or a tab that names a local file, a script or a program opens
// nothing: only web (and, in the desktop's handler, mail) addresses are followed.
class OpenedAddresses : public MainTabStrip {};

TEST_F(OpenedAddresses, FilesScriptsAndProgramPathsAreRefusedByEveryOpener) {
  OpenPanel();
  Settings(L"im", L"download", L"");
  const wchar_t* const refused[] = {L"file:///etc/passwd", L"javascript:alert(1)", L"/usr/bin/xterm"};
  for (const wchar_t* address : refused) {
    CTools::OpenUrl(address);
    Tabs().OnOpenLink(address);
    Tabs().OnPopupLink(address);
    Tabs().OnOpenApp(address);
  }
  Apps list = List({{L"addpage", refused[0]}, {L"addpage", refused[1]}, {L"openapp", L"xterm"}});
  for (auto& app : list.apps) app.hint = L"A";
  Offer(list);
  ClickItem(3);
  CTools::OpenUrl(L"mailto:ann@example.org");  // what does open, so the desktop's handler did run
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Opened().find("[mailto:ann@example.org") != std::string::npos; }))
      << Opened();
  for (const char* part : {"file:", "javascript:", "xterm"}) EXPECT_EQ(Opened().find(part), std::string::npos) << part;
  EXPECT_EQ(core_->QueryFrame(CWebView::kFrameKind, 0, 0, nullptr), nullptr);
  // The tabs' browsers show nothing of theirs.
  ASSERT_EQ(Tabs().BrowserCount(), 2u);
  for (const auto& item : Tabs().Tabs()) {
    if (!item.browser) continue;
    wchar_t shown[256] = {};
    GetWindowTextW(item.browser, shown, 256);
    EXPECT_EQ(std::wstring(shown).rfind(L"about:blank", 0), 0u) << Platform::WideToUtf8(shown);
  }
  CoreTest::Pump();
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
