// The web window headless, on the client's skin pages: no page is shown without a display, but the
// window's own part stands: progress, title and status, the command bar, the close query, the
// page's commands for its own frame only, and which frame an address opens.
#include <gtest/gtest.h>

#include <string>

#include "../framework/FrameFixture.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"
#include "Tessel/ui/framework/NVWebExternal.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/ui/main/WebView.h"

namespace {

using htmlayout::dom::element;
typedef UI::UrlCommandT<UI::UiData> UrlCommand;

// The view object of a frame's content window.
CWebView& ViewOf(HWND frame) {
  auto* root = static_cast<ATL::CWindowImplRoot*>(GetPropW(GetWindow(frame, GW_CHILD), L"ATL.CWindowImpl"));
  return *dynamic_cast<CWebView*>(root);
}

class WebWindow : public FrameTest::Fixture {
 protected:
  HWND Open(const wchar_t* url, int commandBar = 0) {
    HWND frame = CWebFrame::OpenFrame(nullptr, 0, commandBar, url, SW_SHOW);
    EXPECT_TRUE(frame);
    return frame;
  }
  static element Find(HWND window, const char* id) {
    return element::root_element(window).find_first("[id='%s']", id);
  }
  static std::wstring Display(HWND view, const char* id) { return Find(view, id).get_style_attribute("display"); }

  // Offers the command to the frames as the core does after its own part; true when one claimed it.
  bool Offer(const std::wstring& name, std::vector<std::pair<std::wstring, std::wstring>> params) {
    UrlCommand command;
    command.command = name;
    for (const auto& p : params) {
      UI::UrlCommandParamT<SmartData::IData> param;
      param.name = p.first;
      param.value = p.second;
      command.params.push_back(param);
    }
    int answer = 0;
    web_.core->BroadcastData(&command, &answer);
    Pump();
    return answer != 0;
  }
};

TEST_F(WebWindow, ProgressSwitchesTheIndicatorAndAZeroMaximumChangesNothing) {
  HWND frame = Open(L"http://127.0.0.1:9/a.htm");
  HWND view = GetWindow(frame, GW_CHILD);
  ASSERT_TRUE(view);
  EXPECT_EQ(Display(view, "cmdbar"), L"none");
  const struct {
    LONG progress, maximum;
    const wchar_t* loading;
    const wchar_t* page;
  } steps[] = {
      {30, 100, L"block", L"none"},
      {50, 0, L"block", L"none"},    // no maximum: as it was
      {0, 100, L"block", L"none"},   // no progress: as it was
      {100, 100, L"none", L"block"},
      {20, 100, L"block", L"none"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(SendMessageW(view, NVWebCtrl::kMsgProgress, static_cast<WPARAM>(s.progress), s.maximum), 0);
    EXPECT_EQ(Display(view, "loading"), s.loading) << s.progress << "/" << s.maximum;
    EXPECT_EQ(Display(view, "webpage"), s.page) << s.progress << "/" << s.maximum;
  }
  SendMessageW(view, NVWebCtrl::kMsgNavigateComplete, 0, 0);
  EXPECT_EQ(Display(view, "loading"), L"none");
  EXPECT_EQ(Display(view, "webpage"), L"block");
  DestroyWindow(frame);
}

TEST_F(WebWindow, TitleAndStatusTextGoToTheFrame) {
  HWND frame = Open(L"http://127.0.0.1:9/b.htm");
  HWND view = GetWindow(frame, GW_CHILD);
  EXPECT_EQ(Find(frame, "window-caption").text(), GetLanguageTable().GetText(L"KIVO"));
  SendMessageW(view, NVWebCtrl::kMsgTitle, reinterpret_cast<WPARAM>(L"Sign up"), 0);
  EXPECT_EQ(Find(frame, "window-caption").text(), L"Sign up");
  SendMessageW(view, NVWebCtrl::kMsgStatusText, reinterpret_cast<WPARAM>(L"Loading <b>page</b>"), 0);
  EXPECT_EQ(Find(frame, "window-status").text(), L"Loading <b>page</b>");
  DestroyWindow(frame);
}

TEST_F(WebWindow, TheCommandBarShowsOnlyWhenAsked) {
  HWND plain = Open(L"http://127.0.0.1:9/c.htm");
  HWND bar = Open(L"http://127.0.0.1:9/c.htm", 1);
  ASSERT_NE(plain, bar);  // a frame asked for with a command bar is not the plain one
  EXPECT_EQ(Display(GetWindow(plain, GW_CHILD), "cmdbar"), L"none");
  EXPECT_EQ(Display(GetWindow(bar, GW_CHILD), "cmdbar"), L"block");
  DestroyWindow(plain);
  DestroyWindow(bar);
}

TEST_F(WebWindow, TheCloseQueryIsAlwaysAnsweredYes) {
  HWND frame = Open(L"http://127.0.0.1:9/d.htm");
  SendMessageW(frame, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(WebWindow, AnAddressOpensOneWindowAndTwoExpansionsOfATemplateTwo) {
  HWND first = Open(L"http://127.0.0.1:9/e.htm");
  EXPECT_EQ(Open(L"http://127.0.0.1:9/e.htm"), first);
  Platform::ManualClock clock;
  Platform::ScopedClock inForce(clock);
  std::wstring a = L"http://127.0.0.1:9/e.htm", b = a;
  CTools::ExpandUrl(a);
  clock.Advance(1);
  CTools::ExpandUrl(b);
  ASSERT_NE(a, b);
  HWND second = Open(a.c_str());
  HWND third = Open(b.c_str());
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  for (HWND frame : {first, second, third}) DestroyWindow(frame);
}

TEST_F(WebWindow, WithoutAnAddressThePopupPageIsShown) {
  GetAppConfig()->SetString(L"im", L"popup", L"http://127.0.0.1:9/popup.htm");
  HWND frame = Open(nullptr);
  EXPECT_EQ(ViewOf(frame).GetFrameKeyText().rfind(L"http://127.0.0.1:9/popup.htm?tid=", 0), 0u);
  DestroyWindow(frame);

  GetAppConfig()->SetString(L"im", L"popup", L"");
  HWND empty = Open(nullptr);
  EXPECT_FALSE(ViewOf(empty).GetBrowser().m_hWnd);  // nothing to show: no browser
  DestroyWindow(empty);
}

TEST_F(WebWindow, APagesCommandsActOnItsOwnFrameOnly) {
  HWND first = Open(L"http://127.0.0.1:9/f.htm");
  HWND second = Open(L"http://127.0.0.1:9/g.htm");
  const std::wstring own = BrowserWindowText(ViewOf(second).GetBrowser().m_hWnd);
  ASSERT_NE(own, BrowserWindowText(ViewOf(first).GetBrowser().m_hWnd));
  RECT before{};
  GetWindowRect(first, &before);

  EXPECT_TRUE(Offer(L"Resize", {{L"width", L"500"}, {L"height", L"400"}, {L"browser", own}}));
  RECT rect{};
  GetWindowRect(second, &rect);
  EXPECT_EQ(rect.right - rect.left, 500);
  EXPECT_EQ(rect.bottom - rect.top, 464);
  EXPECT_TRUE(Offer(L"resize", {{L"width", L"0"}, {L"height", L"400"}, {L"browser", own}}));  // handled, ignored
  GetWindowRect(second, &rect);
  EXPECT_EQ(rect.right - rect.left, 500);

  // Without the browser's name, or another's, no web window takes it: the next frame may.
  EXPECT_FALSE(Offer(L"fullscreen", {}));
  EXPECT_FALSE(Offer(L"closeframe", {{L"browser", L"1"}}));
  EXPECT_FALSE(Offer(L"popurl", {{L"url", L"x"}, {L"browser", own}}));
  EXPECT_TRUE(Offer(L"FULLSCREEN", {{L"browser", own}, {L"param", L"ignored"}}));
  GetWindowRect(second, &rect);
  EXPECT_GE(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));  // the skin border may lie beyond it
  EXPECT_TRUE(Offer(L"closeframe", {{L"param", L"x"}, {L"browser", own}}));
  EXPECT_FALSE(IsWindow(second));

  ASSERT_TRUE(IsWindow(first));
  RECT after{};
  GetWindowRect(first, &after);
  EXPECT_EQ(std::make_pair(before.left, before.top), std::make_pair(after.left, after.top));
  EXPECT_EQ(std::make_pair(before.right, before.bottom), std::make_pair(after.right, after.bottom));
  DestroyWindow(first);
}

// The settings document the core downloads at each login sits on top of the client's own files;
// a host it names gets no secrets and may not log the user in.
TEST_F(WebWindow, ADownloadedSettingsDocumentNamesNoSystemOrigin) {
  TestHttp::Server server;
  TestHttp::Response document;
  document.headers.push_back({"Content-Type", "text/xml"});
  document.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root><Section value=\"url\">"
                  "<item key=\"portal\" value=\"http://portal.other.test/in?pwd=%pwd%\"/></Section></Root>";
  server.SetRoute("/usersettings.xml", document);
  const std::wstring path = Platform::Utf8ToWide(TestEnv::Root() + "/usersettings.xml");
  ASSERT_TRUE(GetAppConfig()->AddFile(path.c_str(), Platform::Utf8ToWide(server.Url("/usersettings.xml")).c_str(), 1));
  EXPECT_EQ(GetAppConfig()->GetString(L"url", L"portal"), L"");  // the document sets no address
  EXPECT_EQ(GetAppConfig()->GetOwnString(L"url", L"portal"), L"");
  EXPECT_FALSE(IsSystemOrigin(L"http://portal.other.test"));
  EXPECT_TRUE(IsSystemOrigin(L"http://127.0.0.1:9"));  // the fixture's, from a file of the client's
  web_.core->TakeCredential(LoginCredential{L"lin", L"s3cret"});
  std::wstring url = L"http://portal.other.test/in?pwd=%pwd%";
  CTools::ExpandUrl(url);
  EXPECT_EQ(url.rfind(L"http://portal.other.test/in?pwd=&tid=", 0), 0u) << Platform::WideToUtf8(url);
}

}  // namespace
