// The client's browser control under the test's own screen, with pages from a loopback server on
// two origins: 127.0.0.1 is configured as the system's, localhost is someone else's.
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebTestScreen.h"  // tests/Platform/webbrowser
#include "Common/ConfigMgr.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/framework/NVWebCtrl.h"
#include "WebCoreFixture.h"
#include "servers/directory/DirectoryServer.h"

namespace {

using Platform::Utf8ToWide;
using WebCoreTest::Command;

// The control's parent: keeps the titles it is told.
class TitleParent : public ATL::CWindowImpl<TitleParent> {
 public:
  DECLARE_WND_CLASS_EX(L"WebCtrlTestParent", 0, COLOR_WINDOW + 1)
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override {
    if (message == NVWebCtrl::kMsgTitle) titles.push_back(reinterpret_cast<const wchar_t*>(wParam));
    if (message == NVWebCtrl::kMsgNavigateComplete) ++navigations;
    result = 0;
    return message == NVWebCtrl::kMsgTitle || message == NVWebCtrl::kMsgNavigateComplete;
  }
  std::vector<std::wstring> titles;
  int navigations = 0;
};

// The login functions report through the bridge; "done" marks the end of what a page did.
const char kLoginPage[] =
    "<html><head><title>Login page</title><script>"
    "function kivoLogin(account, password) { window.external.popup('kivoLogin:' + account + ':' + password); }"
    "function validate(account, token) { window.external.popup('validate:' + account + ':' + token); }"
    "function done() { window.external.kivoexit(); }"
    "</script></head><body><iframe src='/frame.htm'></iframe></body></html>";

class WebCtrlScreen : public WebTest::Screen {
 protected:
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    web.reset(new WebCoreTest::WebCore(Utf8ToWide(Url(""))));
    web->core->TakeCredential(LoginCredential{L"lin", L"s3cret"});
    Serve("/frame.htm", "<html><body>frame</body></html>");
    Serve("/login.htm", kLoginPage);
    parent.Create(top, RECT{0, 0, 500, 350}, L"", WS_CHILD | WS_VISIBLE);
  }
  void TearDown() override {
    if (control.IsWindow()) control.DestroyWindow();
    if (parent.IsWindow()) parent.DestroyWindow();
    web.reset();
    WebTest::Screen::TearDown();
  }

  HWND Open(const std::string& url) { return control.Create(parent, RECT{10, 10, 410, 310}, Utf8ToWide(url).c_str()); }
  // Calls done() in the page and waits for its kivoexit: everything the page posted before it
  // has arrived then.
  std::vector<Command> CommandsUntilDone() {
    const size_t before = web->Commands().size();
    EXPECT_TRUE(control.CallScript(L"done", {}));
    PumpUntil([&] { return web->Commands().size() > before && web->Commands().back().command == L"kivoexit"; });
    return web->Commands();
  }
  static int Count(const std::vector<Command>& commands, const std::wstring& name) {
    int n = 0;
    for (const Command& c : commands) n += c.command == name;
    return n;
  }

  std::unique_ptr<WebCoreTest::WebCore> web;
  // The commands a page runs may tell the person something (offline, say): the screen is the
  // test's own, with nobody to press the box's button.
  Platform::ScopedDialogHook boxes{[](const Platform::DialogRequest&) -> INT_PTR { return IDOK; }};
  TitleParent parent;
  NVWebCtrl control;
};

TEST_F(WebCtrlScreen, ASystemPageIsLoggedInOnceAfterItsFirstDocument) {
  ASSERT_TRUE(Open(Url("/login.htm")));
  ASSERT_TRUE(control.GetBrowser());
  ASSERT_TRUE(PumpUntil([&] { return !control.IsLoginPending(); }));
  control.GetBrowser()->Navigate(Utf8ToWide(Url("/login.htm")));
  ASSERT_TRUE(PumpUntil([&] { return parent.navigations >= 2 && !control.GetBrowser()->Busy(); }));
  const std::vector<Command> commands = CommandsUntilDone();
  ASSERT_EQ(Count(commands, L"popup"), 1);
  const Command& login = commands.front();
  EXPECT_EQ(login.command, L"popup");
  EXPECT_EQ(login.params.front().second, L"kivoLogin:lin:" + web->core->GetPassword());
}

// A user logged in by user id and token: system pages are handed the token, never a password.
class WebCtrlTokenScreen : public WebCtrlScreen {
 protected:
  void SetUp() override {
    WebCtrlScreen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = 77;
    directory.AddUser(L"lin", L"", profile);
    ASSERT_TRUE(directory.Start());
    GetAppConfig()->SetString(L"domain", L"root_0", directory.Address().c_str());
  }
  void TearDown() override {
    directory.Stop();
    Netlib::TaskEngine::Instance().Stop();
    WebCtrlScreen::TearDown();
  }
  TestServers::DirectoryServer directory;
};

TEST_F(WebCtrlTokenScreen, ASystemPageIsGivenTheTokenInsteadOfThePassword) {
  ASSERT_TRUE(web->core->BindUser(77, L"tok-9"));
  ASSERT_EQ(web->core->GetToken(), L"tok-9");
  ASSERT_TRUE(Open(Url("/login.htm")));
  ASSERT_TRUE(PumpUntil([&] { return !control.IsLoginPending(); }));
  const std::vector<Command> commands = CommandsUntilDone();
  EXPECT_EQ(Count(commands, L"popup"), 1);
  for (const Command& c : commands) {
    if (c.command != L"popup") continue;
    EXPECT_EQ(c.params.front().second, L"validate:lin:tok-9");
  }
}

TEST_F(WebCtrlScreen, AnotherOriginsPageIsNotGivenTheLogin) {
  ASSERT_TRUE(Open(OtherOriginUrl("/login.htm")));
  ASSERT_TRUE(PumpUntil([&] { return parent.navigations >= 1 && !control.GetBrowser()->Busy(); }));
  EXPECT_EQ(Count(CommandsUntilDone(), L"popup"), 0);
  EXPECT_TRUE(control.IsLoginPending());
}

TEST_F(WebCtrlScreen, TheTitleReachesTheParentAndAMissingFunctionFails) {
  ASSERT_TRUE(Open(OtherOriginUrl("/login.htm")));
  ASSERT_TRUE(PumpUntil([&] { return !parent.titles.empty() && parent.titles.back() == L"Login page"; }));
  EXPECT_FALSE(control.CallScript(L"nosuchfunction", {L"a"}));
  EXPECT_TRUE(control.CallScript(L"done", {}));
}

TEST_F(WebCtrlScreen, AnUntrustedPageCannotStartAProgram) {
  Serve("/exec.htm", "<html><body><script>"
                     "function done() { window.external.kivoexit(); }"
                     "window.external.exec('/bin/sh'); window.external.AddFriend('f@x.cn');"
                     "</script></body></html>");
  ASSERT_TRUE(Open(OtherOriginUrl("/exec.htm")));
  ASSERT_TRUE(PumpUntil([&] { return parent.navigations >= 1 && !control.GetBrowser()->Busy(); }));
  const std::vector<Command> commands = CommandsUntilDone();
  EXPECT_EQ(Count(commands, L"exec"), 0);
  ASSERT_EQ(Count(commands, L"doaddfriend"), 1);
  EXPECT_EQ(commands.front().params.back().second, Utf8ToWide(OtherOriginUrl("")));
}

// Someone else's page framed by a system page stays someone else's: it cannot start a program,
// neither through window.external nor by posting to the browser's handler with the system's
// origin, while the system page itself can.
TEST_F(WebCtrlScreen, AnUntrustedFrameInsideASystemPageCannotStartAProgram) {
  const std::string system = Url("");
  Serve("/intruder.htm", "<html><body><script>"
                         "window.external.exec('framed');"
                         "try { window.webkit.messageHandlers.tesselExternal.postMessage("
                         "{call: 'exec', args: [{s: 'posted'}], origin: '" + system + "'}); } catch (e) {}"
                         "window.external.AddFriend('intruder@x.cn');"
                         "</script></body></html>");
  Serve("/framing.htm", "<html><body><script>"
                        "function done() { window.external.kivoexit(); }"
                        "window.external.exec('own');"
                        "</script><iframe src='" + OtherOriginUrl("/intruder.htm") + "'></iframe></body></html>");
  ASSERT_TRUE(Open(Url("/framing.htm")));
  ASSERT_TRUE(PumpUntil([&] { return Count(web->Commands(), L"doaddfriend") == 1; }));
  const std::vector<Command> commands = CommandsUntilDone();
  ASSERT_EQ(Count(commands, L"exec"), 1);
  using Params = std::vector<std::pair<std::wstring, std::wstring>>;
  for (const Command& c : commands) {
    if (c.command == L"exec") {
      EXPECT_EQ(c.params, (Params{{L"path", L"own"},
                                  {L"browser", BrowserWindowText(control.m_hWnd)},
                                  {L"origin", Utf8ToWide(system)}}));
    }
    if (c.command == L"doaddfriend") {
      EXPECT_EQ(c.params.back().second, Utf8ToWide(OtherOriginUrl("")));
    }
  }
}

TEST_F(WebCtrlScreen, F11TogglesFullScreenAndEveryKeyIsSwallowed) {
  ASSERT_TRUE(Open(""));
  ASSERT_TRUE(control.GetBrowser());
  EXPECT_EQ(SendMessageW(control, WM_KEYDOWN, VK_F11, 0), 0);
  EXPECT_TRUE(control.GetBrowser()->get_FullScreen());
  EXPECT_EQ(SendMessageW(control, WM_KEYDOWN, VK_F11, 0), 0);
  EXPECT_FALSE(control.GetBrowser()->get_FullScreen());
  EXPECT_EQ(SendMessageW(control, WM_KEYDOWN, 'A', 0), 0);
  EXPECT_TRUE(control.GetBrowser()->get_Silent());
  EXPECT_EQ(control.GetBrowser()->LocationURL().rfind(L"about:blank?tid=", 0), 0u);
}

}  // namespace
