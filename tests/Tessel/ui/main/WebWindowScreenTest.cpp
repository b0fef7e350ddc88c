// The web window on the test's own screen with pages from a loopback server on two origins:
// 127.0.0.1 is configured as the system's, localhost is someone else's. Page scripts reach the
// window through the browser's script bridge and the core, as in the client.
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework/WebCoreFixture.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebTestScreen.h"  // tests/Platform/webbrowser
#include "Tessel/core/LoginCredential.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/main/WebView.h"
#include "servers/directory/DirectoryServer.h"
#include "support/TestSupport.h"

extern char** environ;
// GDK's X11 part, declared here: its header's macros clash with the test framework's names.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace {

using htmlayout::dom::element;
using Platform::Utf8ToWide;

CWebView& ViewOf(HWND frame) {
  auto* root = static_cast<ATL::CWindowImplRoot*>(GetPropW(GetWindow(frame, GW_CHILD), L"ATL.CWindowImpl"));
  return *dynamic_cast<CWebView*>(root);
}

// Runs a program of the desktop with the arguments and waits for it while this process goes on
// serving its windows (the clipboard's other side asks this process); its standard output.
std::string RunDesktopTool(std::vector<std::string> args, const std::function<void()>& serve) {
  int out[2];
  if (pipe(out) != 0) return std::string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  const DWORD start = GetTickCount();
  bool exited = !started;
  while (!exited && GetTickCount() - start < 10000) {
    serve();
    exited = waitpid(pid, nullptr, WNOHANG) == pid;
  }
  if (!exited) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  std::string text;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  return text;
}

class WebWindowScreen : public WebTest::Screen {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    web.reset(new WebCoreTest::WebCore(Utf8ToWide(Url(""))));
    module.AddMessageLoop(&loop);
  }
  void TearDown() override {
    for (HWND frame : frames) {
      if (IsWindow(frame)) DestroyWindow(frame);
    }
    module.RemoveMessageLoop();
    web.reset();
    WebTest::Screen::TearDown();
  }

  HWND Open(const std::string& url) {
    HWND frame = CWebFrame::OpenFrame(nullptr, 0, 0, Utf8ToWide(url).c_str(), SW_SHOW);
    EXPECT_TRUE(frame);
    frames.push_back(frame);
    return frame;
  }
  // Until the frame's page has loaded and its browser is idle.
  bool Loaded(HWND frame) {
    Platform::WebBrowser* browser = ViewOf(frame).GetBrowser().GetBrowser();
    return browser && PumpUntil([&] { return !browser->Busy() && !browser->LocationURL().empty(); });
  }
  bool Call(HWND frame, const wchar_t* function) { return ViewOf(frame).GetBrowser().CallScript(function, {}); }
  // Until the core has offered a command of that name to the frames (in order, after those before).
  bool Offered(const std::wstring& name) {
    return PumpUntil([&] {
      for (const WebCoreTest::Command& c : web->Commands()) {
        if (c.command == name) return true;
      }
      return false;
    });
  }
  static RECT Rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  // The core's offline notices are answered here, not shown.
  Platform::ScopedDialogHook boxes{[](const Platform::DialogRequest&) -> INT_PTR { return IDOK; }};
  WTL::CMessageLoop loop;
  WTL::CAppModule module;
  std::unique_ptr<WebCoreTest::WebCore> web;
  std::vector<HWND> frames;
};

TEST_F(WebWindowScreen, ThePagesTitleBecomesTheCaption) {
  Serve("/title.htm", "<html><head><title>Course page</title></head><body>hello</body></html>");
  HWND frame = Open(Url("/title.htm"));
  element caption = element::root_element(frame).find_first("[id='window-caption']");
  ASSERT_TRUE(PumpUntil([&] { return caption.text() == L"Course page"; }));
  HWND view = GetWindow(frame, GW_CHILD);
  EXPECT_EQ(element::root_element(view).find_first("[id='webpage']").get_style_attribute("display"), L"block");
}

// resize(height, width) as pages call it; then full screen and close from the page.
const char kCommandPage[] =
    "<html><body><script>"
    "function grow() { window.external.resize(400, 500); }"
    "function leave() { window.external.fullscreen(); window.external.closeframe(0); }"
    "</script>commands</body></html>";

TEST_F(WebWindowScreen, APagesCommandsActOnItsOwnFrameOnly) {
  Serve("/quiet.htm", "<html><body>quiet</body></html>");
  Serve("/commands.htm", kCommandPage);
  HWND quiet = Open(Url("/quiet.htm"));
  HWND busy = Open(Url("/commands.htm"));
  ASSERT_TRUE(Loaded(quiet));
  ASSERT_TRUE(Loaded(busy));
  const RECT before = Rect(quiet);

  ASSERT_TRUE(Call(busy, L"grow"));
  ASSERT_TRUE(PumpUntil([&] { return Rect(busy).right - Rect(busy).left == 500; }));
  EXPECT_EQ(Rect(busy).bottom - Rect(busy).top, 464);
  ASSERT_TRUE(Call(busy, L"leave"));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(busy); }));

  ASSERT_TRUE(IsWindow(quiet));
  const RECT after = Rect(quiet);
  EXPECT_EQ(std::make_pair(before.left, before.top), std::make_pair(after.left, after.top));
  EXPECT_EQ(std::make_pair(before.right, before.bottom), std::make_pair(after.right, after.bottom));
}

// A user known to the directory test server, logged in by user id and token.
class WebWindowLoginScreen : public WebWindowScreen {
 protected:
  void SetUp() override {
    WebWindowScreen::SetUp();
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
    WebWindowScreen::TearDown();
  }
  TestServers::DirectoryServer directory;
};

// validate(user id) and validate_ex(token, user id) as pages call them.
const char kValidatePage[] =
    "<html><body><script>"
    "function byId() { window.external.validate(77); }"
    "function byToken() { window.external.validate_ex('tok-9', 77); }"
    "</script>validate</body></html>";

// A page logs the user in only from the system's own https pages (the test server's loopback
// http counts by the tests' setting), top document and all, and only once the person agreed to
// the box that names the user.
class WebLoginTrustScreen : public WebWindowLoginScreen {};

TEST_F(WebLoginTrustScreen, OnlyASystemPageLogsInAndOnlyOnceThePersonAgreed) {
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  ASSERT_TRUE(table);
  GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  const std::wstring confirm = GetLanguageTable().GetText(L"WEB_CONFIRM_LOGIN");
  Serve("/validate.htm", kValidatePage);
  int asked = 0;
  INT_PTR reply = IDCANCEL;
  // Only the login's box: a command offline is also told that the client is offline.
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
    if (r.kind != L"MessageBox" || r.text.rfind(confirm.substr(0, 20), 0) != 0) return IDOK;
    ++asked;
    EXPECT_NE(r.text.find(L"77"), std::wstring::npos) << Platform::WideToUtf8(r.text);
    return reply;
  });
  HWND other = Open(OtherOriginUrl("/validate.htm"));
  ASSERT_TRUE(Loaded(other));
  ASSERT_TRUE(Call(other, L"byToken"));
  ASSERT_TRUE(Call(other, L"byId"));

  HWND own = Open(Url("/validate.htm"));
  ASSERT_TRUE(Loaded(own));
  ASSERT_TRUE(Call(own, L"byId"));
  ASSERT_TRUE(Offered(L"validate"));
  ASSERT_TRUE(PumpUntil([&] { return asked == 1; }));
  EXPECT_EQ(web->core->GetUserId(), 0) << "declined";

  reply = IDOK;
  ASSERT_TRUE(Call(own, L"byToken"));
  ASSERT_TRUE(PumpUntil([&] { return web->core->GetToken() == L"tok-9"; }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(web->core->GetUserId(), 77);
  // The foreign page's calls never reached the frames.
  size_t offered = 0;
  for (const WebCoreTest::Command& c : web->Commands()) offered += c.command == L"validate" || c.command == L"validate_ex";
  EXPECT_EQ(offered, 2u);
}

// The page's login function reports through the bridge what it was given.
const char kLoginPage[] =
    "<html><head><title>Login page</title><script>"
    "function kivoLogin(account, password) { window.external.popup('kivoLogin:' + account); }"
    "function done() { window.external.kivopopurl('done'); }"
    "</script></head><body>login</body></html>";

TEST_F(WebWindowScreen, TheLoginIsHandedOnlyToASystemPageAndOnce) {
  web->core->TakeCredential(LoginCredential{L"lin", L"s3cret"});
  Serve("/login.htm", kLoginPage);
  HWND other = Open(OtherOriginUrl("/login.htm"));
  HWND own = Open(Url("/login.htm"));
  ASSERT_TRUE(Loaded(other));
  ASSERT_TRUE(Loaded(own));
  ASSERT_TRUE(PumpUntil([&] { return !ViewOf(own).GetBrowser().IsLoginPending(); }));
  ViewOf(own).GetBrowser().GetBrowser()->Navigate(Utf8ToWide(Url("/login.htm?again")));
  ASSERT_TRUE(Loaded(own));
  ASSERT_TRUE(Call(other, L"done"));
  ASSERT_TRUE(Call(own, L"done"));
  ASSERT_TRUE(PumpUntil([&] {
    int done = 0;
    for (const WebCoreTest::Command& c : web->Commands()) done += c.command == L"popurl";
    return done == 2;
  }));
  int logins = 0;
  for (const WebCoreTest::Command& c : web->Commands()) {
    if (c.command != L"popup") continue;
    ++logins;
    EXPECT_EQ(c.params.front().second, L"kivoLogin:lin");
    EXPECT_EQ(c.params.back().second, Utf8ToWide(Url("")));  // its origin
  }
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(ViewOf(other).GetBrowser().IsLoginPending());
}

// A field's text selected in the page and copied with Ctrl+C typed on the screen: the key reaches
// the page through the frame's filter in the thread's loop, which the browser answers, and the
// desktop's clipboard then holds the text.
TEST_F(WebWindowScreen, CtrlCInAPagesFieldCopiesThroughTheFramesForwarding) {
  if (access("/usr/bin/xclip", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0) {
    GTEST_SKIP() << "xclip or xdotool is not installed";
  }
  Serve("/field.htm", "<html><body><input id='f' value='copied from the page'><script>"
                      "function pick() { var f = document.getElementById('f'); f.focus(); f.select(); }"
                      "</script></body></html>");
  HWND frame = Open(Url("/field.htm"));
  ASSERT_TRUE(Loaded(frame));
  auto* widget = static_cast<GtkWidget*>(ViewOf(frame).GetBrowser().GetBrowser()->Widget());
  GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  ASSERT_TRUE(top);
  const std::string xid = std::to_string(gdk_x11_window_get_xid(top));
  int forwarded = 0;
  const auto serve = [&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const bool copyKey = msg.message == WM_KEYDOWN && msg.wParam == 'C';
      if (loop.PreTranslateMessage(&msg)) {
        forwarded += copyKey;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    usleep(2000);
  };
  RunDesktopTool({"/usr/bin/xdotool", "windowfocus", "--sync", xid}, serve);
  gtk_widget_grab_focus(widget);
  ASSERT_TRUE(Call(frame, L"pick"));
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(widget); }));
  RunDesktopTool({"/usr/bin/xdotool", "key", "--clearmodifiers", "ctrl+c"}, serve);
  std::string text;
  const DWORD start = GetTickCount();
  while (text != "copied from the page" && GetTickCount() - start < 10000) {
    text = RunDesktopTool({"/usr/bin/xclip", "-o", "-selection", "clipboard"}, serve);
  }
  EXPECT_EQ(text, "copied from the page");
  EXPECT_GE(forwarded, 1);
}

}  // namespace
