// The browser control on WebKitGTK under the test's own screen, with pages from a loopback
// server: navigation and its events, script calls into the page, and window.external.
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebBrowser.h"
#include "WebTestScreen.h"

namespace {

using Platform::Utf8ToWide;
using Platform::WebBrowser;
using Platform::WebValue;

struct Recorder : Platform::WebBrowserEvents, Platform::WebExternal {
  void TitleChange(const std::wstring& title) override { titles.push_back(title); }
  void NavigateComplete2(const std::wstring& url) override { navigated.push_back(url); }
  void DocumentComplete(const std::wstring& url, bool topLevel) override {
    (topLevel ? completed : frames).push_back(url);
  }
  void ProgressChange(LONG progress, LONG maximum) override { lastProgress = progress == maximum ? 1 : lastProgress; }
  void DownloadBegin() override { ++downloads; }
  void BeforeNavigate2(const std::wstring& url, bool*) override { before.push_back(url); }
  void NavigateError(const std::wstring& url, LONG, bool*) override { errors.push_back(url); }
  void CommandStateChange(LONG command, bool enable) override { commands.push_back({command, enable}); }
  // Refused, so that no window opens.
  void NewWindow2(const std::wstring& url, bool* cancel) override {
    windows.push_back(url);
    *cancel = true;
  }

  std::vector<std::wstring> ExternalNames() const override { return {L"AddFriend", L"ShowSharedFile", L"report"}; }
  void ExternalCall(const std::wstring& name, const std::vector<WebValue>& args,
                    const Platform::WebCaller& caller) override {
    calls.push_back({name, args, caller});
  }

  struct Call {
    std::wstring name;
    std::vector<WebValue> args;
    Platform::WebCaller caller;
  };
  std::vector<std::wstring> titles, navigated, completed, frames, before, errors, windows;
  std::vector<std::pair<LONG, bool>> commands;
  std::vector<Call> calls;
  int lastProgress = 0;
  int downloads = 0;
};

bool WebKitMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libwebkit2gtk") != std::string::npos) return true;
  }
  return false;
}

// Defined first, so that it runs first also when the whole program runs at once.
class WebKitLoading : public WebTest::Screen {};

TEST_F(WebKitLoading, WebKitIsLoadedWithTheFirstBrowserOnly) {
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_FALSE(WebKitMapped()) << "a process that shows no page has no WebKit";
  HWND host = WebTest::MakeChild(top, RECT{10, 10, 110, 110});
  std::unique_ptr<WebBrowser> browser = WebBrowser::Create(host);
  ASSERT_TRUE(browser);
  EXPECT_TRUE(WebKitMapped());
}

class WebBrowserScreen : public WebTest::Screen {
 protected:
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host = WebTest::MakeChild(top, RECT{10, 10, 410, 310});
    browser = WebBrowser::Create(host);
    ASSERT_TRUE(browser);
    browser->Advise(&seen);
    browser->SetExternal(&seen);
  }
  void TearDown() override {
    browser.reset();
    WebTest::Screen::TearDown();
  }

  bool LoadAndWait(const std::string& url) {
    const size_t before = seen.completed.size();
    browser->Navigate(Utf8ToWide(url));
    return PumpUntil([&] { return seen.completed.size() > before; });
  }

  HWND host = nullptr;
  std::unique_ptr<WebBrowser> browser;
  Recorder seen;
};

TEST_F(WebBrowserScreen, NavigationReportsItsEventsAlsoForInnerFrames) {
  Serve("/inner.htm", "<html><body>inner</body></html>");
  Serve("/page.htm", "<html><head><title>First page</title></head><body>"
                     "<iframe src='/inner.htm'></iframe></body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/page.htm")));
  const std::wstring page = Utf8ToWide(Url("/page.htm"));
  EXPECT_EQ(seen.completed.back(), page);
  ASSERT_FALSE(seen.navigated.empty());
  EXPECT_EQ(seen.navigated.back(), page);
  // The page's own navigation is announced, the inner frame's is not.
  EXPECT_EQ(seen.before, std::vector<std::wstring>{page});
  EXPECT_GE(seen.downloads, 1);
  EXPECT_EQ(seen.lastProgress, 1);
  EXPECT_TRUE(PumpUntil([&] { return !seen.titles.empty() && seen.titles.back() == L"First page"; }));
  EXPECT_TRUE(PumpUntil([&] { return !seen.frames.empty(); }));
  ASSERT_FALSE(seen.frames.empty());
  EXPECT_EQ(seen.frames.back(), Utf8ToWide(Url("/inner.htm")));
  EXPECT_EQ(browser->LocationURL(), page);
  EXPECT_EQ(browser->LocationName(), L"First page");
}

TEST_F(WebBrowserScreen, AnEmptyAddressShowsABlankPage) {
  browser->Navigate(L"");
  ASSERT_TRUE(PumpUntil([&] { return !seen.completed.empty(); }));
  EXPECT_EQ(browser->LocationURL(), L"about:blank");
}

TEST_F(WebBrowserScreen, RequestsOffLoopbackGoToTheDeadProxyAndFail) {
  browser->Navigate(L"http://www.example.com/");
  EXPECT_TRUE(PumpUntil([&] { return !seen.errors.empty(); }));
  EXPECT_EQ(seen.errors.front(), L"http://www.example.com/");
}

TEST_F(WebBrowserScreen, CallingAPageFunctionPassesItsStringsInOrder) {
  Serve("/script.htm", "<html><body><script>"
                       "function setTitle(a, b) { document.title = a + '|' + b; }"
                       "function fails() { throw new Error('no'); }"
                       "</script></body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/script.htm")));
  EXPECT_TRUE(browser->CallFunction(L"setTitle", {L"it's \"quoted\"\\", L"\u00e9\u4e2d</script>"}));
  EXPECT_TRUE(PumpUntil([&] { return browser->LocationName() == L"it's \"quoted\"\\|\u00e9\u4e2d</script>"; }))
      << Platform::WideToUtf8(browser->LocationName());
  EXPECT_FALSE(browser->CallFunction(L"missing", {}));
  EXPECT_FALSE(browser->CallFunction(L"fails", {}));
  EXPECT_FALSE(browser->CallFunction(L"", {}));
  EXPECT_TRUE(browser->ExecScript(L"document.title = 'by statement'"));
  EXPECT_TRUE(PumpUntil([&] { return browser->LocationName() == L"by statement"; }));
  EXPECT_FALSE(browser->ExecScript(L"throw 1"));
}

TEST_F(WebBrowserScreen, WindowExternalReachesTheHostWithNamesArgumentsAndOrigin) {
  Serve("/external.htm", "<html><body><script>"
                         "window.external.addfriend('a@b.cn');"
                         "window.external.ShowSharedFile(1, '/x', true, null, {});"
                         "try { window.external.nosuch(); } catch (e) { window.external.report('threw'); }"
                         "</script></body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/external.htm")));
  ASSERT_TRUE(PumpUntil([&] { return seen.calls.size() >= 3; }));
  ASSERT_EQ(seen.calls.size(), 3u);
  EXPECT_EQ(seen.calls[0].name, L"AddFriend");
  ASSERT_EQ(seen.calls[0].args.size(), 1u);
  EXPECT_EQ(seen.calls[0].args[0].text, L"a@b.cn");
  const std::wstring origin = Utf8ToWide(Url(""));
  EXPECT_EQ(seen.calls[0].caller.origin, origin);
  EXPECT_EQ(seen.calls[0].caller.topOrigin, origin);
  const auto& shared = seen.calls[1].args;
  ASSERT_EQ(shared.size(), 5u);
  EXPECT_EQ(shared[0].kind, WebValue::kNumber);
  EXPECT_EQ(shared[0].number, 1);
  EXPECT_EQ(shared[1].kind, WebValue::kString);
  EXPECT_EQ(shared[2].kind, WebValue::kBool);
  EXPECT_EQ(shared[3].kind, WebValue::kNull);
  EXPECT_EQ(shared[4].kind, WebValue::kUndefined);
  EXPECT_EQ(seen.calls[2].name, L"report");
  EXPECT_EQ(seen.calls[2].args[0].text, L"threw");
}

// A page script that posts to the message handler itself, or dispatches the bridge's event
// with an origin of its choosing, must not pass for another document: the handler is out of
// the page's reach, and every call carries the origin of the document that made it (none for a
// sandboxed frame, whatever host its address names).
TEST_F(WebBrowserScreen, AnInnerFrameCanNeitherReachTheHandlerNorNameItsOrigin) {
  const std::string trusted = Url("");
  Serve("/forger.htm", "<html><body><script>"
                       "var forged = {call: 'report', args: [{s: 'posted'}], origin: '" + trusted + "'};"
                       "try { window.webkit.messageHandlers.tesselExternal.postMessage(forged); } catch (e) {}"
                       "var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tesselExternal;"
                       "window.external.report('handler:' + typeof h);"
                       "forged.args = [{s: 'event'}];"
                       "document.dispatchEvent(new CustomEvent('tessel-external-call', {detail: JSON.stringify(forged)}));"
                       "window.external.report('own');"
                       "</script></body></html>");
  Serve("/sandboxed.htm", "<html><body><script>window.external.report('sandboxed');</script></body></html>");
  Serve("/trusted.htm", "<html><body><iframe src='" + OtherOriginUrl("/forger.htm") + "'></iframe>"
                        "<iframe sandbox='allow-scripts' src='/sandboxed.htm'></iframe></body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/trusted.htm")));
  ASSERT_TRUE(PumpUntil([&] { return seen.calls.size() >= 4; }));
  const std::wstring other = Utf8ToWide(OtherOriginUrl(""));
  std::multimap<std::wstring, std::wstring> origins;
  for (const Recorder::Call& call : seen.calls) {
    origins.insert({call.args.empty() ? L"" : call.args[0].text, call.caller.origin});
    EXPECT_EQ(call.caller.topOrigin, Utf8ToWide(trusted));
  }
  const std::multimap<std::wstring, std::wstring> expected = {
      {L"handler:undefined", other}, {L"event", other}, {L"own", other}, {L"sandboxed", L"null"}};
  EXPECT_EQ(origins, expected);
}

TEST_F(WebBrowserScreen, BackAndForwardFollowTheHistory) {
  Serve("/one.htm", "<html><body>one</body></html>");
  Serve("/two.htm", "<html><body>two</body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/one.htm")));
  EXPECT_TRUE(seen.commands.empty());
  ASSERT_TRUE(LoadAndWait(Url("/two.htm")));
  using State = std::vector<std::pair<LONG, bool>>;
  EXPECT_EQ(seen.commands, (State{{Platform::CSC_NAVIGATEBACK, true}}));
  seen.commands.clear();
  const size_t before = seen.completed.size();
  browser->GoBack();
  ASSERT_TRUE(PumpUntil([&] { return seen.completed.size() > before; }));
  EXPECT_EQ(browser->LocationURL(), Utf8ToWide(Url("/one.htm")));
  EXPECT_EQ(seen.commands, (State{{Platform::CSC_NAVIGATEBACK, false}, {Platform::CSC_NAVIGATEFORWARD, true}}));
}

TEST_F(WebBrowserScreen, ALinkToANewWindowAsksTheHostFirst) {
  Serve("/links.htm", "<html><body><a id='out' href='/elsewhere.htm' target='_blank'>out</a></body></html>");
  ASSERT_TRUE(LoadAndWait(Url("/links.htm")));
  ASSERT_TRUE(browser->ExecScript(L"document.getElementById('out').click()"));
  ASSERT_TRUE(PumpUntil([&] { return !seen.windows.empty(); }));
  EXPECT_EQ(seen.windows.front(), Utf8ToWide(Url("/elsewhere.htm")));
  EXPECT_EQ(browser->LocationURL(), Utf8ToWide(Url("/links.htm")));
}

}  // namespace
