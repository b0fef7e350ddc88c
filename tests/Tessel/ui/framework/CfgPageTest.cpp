#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/framework/CfgInfo.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Tessel/ui/framework/PageBrowsers.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "../../res/ThemeFixture.h"
#include "WebCoreFixture.h"
#include "servers/directory/DirectoryServer.h"
#include "support/TestSupport.h"

namespace {

struct TestPolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 500, 350, false> {
  static BOOL GetFrameRect(RECT& rect) {
    rect = RECT{0, 0, 500, 350};
    return TRUE;
  }
};

// A settings page on the user settings page, whose strip "config" has the panels "panel-id1" (the
// current one) to "panel-id5".
class CountingPage : public CCfgPage {
 public:
  static constexpr int kFrameKind = 3901;
  static CountingPage* last;

  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgPage::Init(id, param, panel);
  }
  std::wstring GetHtmlFile() const override { return L"cfguser.htm"; }
  void Update() override { ++updates; }
  BOOL Reload() override {
    ++reloads;
    return 0;
  }

  int updates = 0;
  int reloads = 0;
};
CountingPage* CountingPage::last = nullptr;

class InfoPage : public CCfgInfo {
 public:
  static constexpr int kFrameKind = 3902;
  static InfoPage* last;
  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgPage::Init(id, param, panel);
  }
};
InfoPage* InfoPage::last = nullptr;

// The information page on a page whose widgets are none of its three.
class InfoOnOtherPage : public InfoPage {
 public:
  static constexpr int kFrameKind = 3903;
  std::wstring GetHtmlFile() const override { return L"cfguser.htm"; }
};

class CfgPages : public ::testing::Test {
 protected:
  // The pages come from the resource library of the program folder.
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }
  // The page is the frame's content view.
  static HWND View(HWND frame) { return GetWindow(frame, GW_CHILD); }

  template <class Page>
  HWND Open(const wchar_t* panel = nullptr) {
    return htmlayout::CHTMLFrameT<Page, TestPolicy>::OpenFrame(nullptr, 7, 0, panel, SW_SHOW);
  }
  static std::wstring Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }
  static LRESULT Click(HWND window, WPARAM kind, const wchar_t* id) {
    HtmlCommandRecord record{};
    record.window = window;
    record.code = static_cast<int>(kind);
    wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
    return SendMessageW(window, WM_HTMLCOMMAND, kind, reinterpret_cast<LPARAM>(&record));
  }
  static bool Closed(HWND window) {
    WebCoreTest::WebCore::Pump();
    return !IsWindow(window);
  }

  WebCoreTest::WebCore web_{L"http://127.0.0.1:9"};
};

TEST_F(CfgPages, ReloadsOnceOnLoadAndOpensOnTheNamedPanel) {
  const struct {
    const wchar_t* panel;
    const char* current;
  } cases[] = {{L"panel-id2", "panel-id2"}, {nullptr, "panel-id1"}, {L"no-such", "panel-id1"}};
  for (const auto& c : cases) {
    HWND window = Open<CountingPage>(c.panel);
    ASSERT_TRUE(window);
    EXPECT_EQ(CountingPage::last->reloads, 1);
    htmlayout::dom::element root = htmlayout::dom::element::root_element(View(window));
    htmlayout::dom::element current = root.find_first(".strip > [panel='%s']", c.current);
    ASSERT_TRUE(current.is_valid()) << c.current;
    EXPECT_TRUE(current.get_state(STATE_CURRENT)) << c.current;
    DestroyWindow(window);
  }
}

TEST_F(CfgPages, ButtonsApplyReloadAndClose) {
  const struct {
    WPARAM kind;
    const wchar_t* id;
    int updates;
    int reloads;
    bool closes;
  } cases[] = {
      {HTMLCMD_BUTTON_CLICK, L"BTN_OK", 1, 1, true},     {HTMLCMD_BUTTON_CLICK, L"BTN_CANCEL", 0, 1, true},
      {HTMLCMD_BUTTON_CLICK, L"BTN_APPLY", 1, 1, false}, {HTMLCMD_BUTTON_CLICK, L"BTN_REFRESH", 0, 2, false},
      {HTMLCMD_COMMAND, L"BTN_OK", 0, 1, false},         {HTMLCMD_BUTTON_CLICK, L"btn_ok", 0, 1, false},
  };
  for (const auto& c : cases) {
    HWND window = Open<CountingPage>();
    ASSERT_TRUE(window);
    CountingPage* page = CountingPage::last;
    Click(window, c.kind, c.id);
    EXPECT_EQ(page->updates, c.updates) << c.id;
    EXPECT_EQ(page->reloads, c.reloads) << c.id;
    const int updates = page->updates;
    EXPECT_EQ(Closed(window), c.closes) << c.id;
    if (IsWindow(window)) {
      EXPECT_EQ(page->updates, updates);
      DestroyWindow(window);
    }
  }
}

TEST_F(CfgPages, TheCloseQueryAppliesAndLetsTheFrameClose) {
  HWND window = Open<CountingPage>();
  ASSERT_TRUE(window);
  int answer = 0;
  EXPECT_EQ(SendMessageW(window, UI::CloseQueryT<UI::UiData>::kType, 0, reinterpret_cast<LPARAM>(&answer)), 0);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(CountingPage::last->updates, 1);
  DestroyWindow(window);
}

TEST_F(CfgPages, TheInformationBrowsersAllShowTheHomePage) {
  const struct {
    const wchar_t* home;
    const wchar_t* shown;
  } cases[] = {{L"", L"about:blank"}, {L"http://127.0.0.1:9/home.htm", L"http://127.0.0.1:9/home.htm"}};
  for (const auto& c : cases) {
    GetAppConfig()->SetString(L"im", L"home", c.home);
    HWND window = Open<InfoPage>();
    ASSERT_TRUE(window);
    InfoPage* page = InfoPage::last;
    for (const NVWebCtrl* browser : {&page->Request(), &page->System(), &page->News()}) {
      ASSERT_TRUE(browser->m_hWnd);
      EXPECT_EQ(GetParent(browser->m_hWnd), View(window));
      EXPECT_EQ(Text(browser->m_hWnd).substr(0, wcslen(c.shown)), c.shown);
    }
    EXPECT_EQ(page->GetCaption(), L"CAPTION_INFO");
    DestroyWindow(window);
  }
}

TEST_F(CfgPages, AnotherWidgetGetsNoBrowserAndThePageStillLoads) {
  HWND window = Open<InfoOnOtherPage>();
  ASSERT_TRUE(window);
  InfoPage* page = InfoPage::last;
  EXPECT_FALSE(page->Request().m_hWnd);
  EXPECT_FALSE(page->News().m_hWnd);
  EXPECT_TRUE(htmlayout::dom::element::root_element(View(window)).find_first("[id='CTRL_EDITINFO']").is_valid());
  EXPECT_EQ(GetWindow(View(window), GW_CHILD), nullptr);
  DestroyWindow(window);
}

TEST_F(CfgPages, ABrowserWhoseWindowIsGoneIsNotDestroyedTwice) {
  HWND window = Open<InfoPage>();
  ASSERT_TRUE(window);
  InfoPage* page = InfoPage::last;
  HWND news = page->News().m_hWnd;
  ASSERT_TRUE(news);
  DestroyWindow(news);
  EXPECT_FALSE(page->News().m_hWnd);
  HWND request = page->Request().m_hWnd;
  EXPECT_TRUE(Click(window, HTMLCMD_BUTTON_CLICK, L"BTN_OK") == 0);
  EXPECT_TRUE(Closed(window));
  EXPECT_FALSE(IsWindow(request));
}

class UserPage : public CCfgUser {
 public:
  static constexpr int kFrameKind = 3904;
  static UserPage* last;
  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgPage::Init(id, param, panel);
  }
};
UserPage* UserPage::last = nullptr;

TEST_F(CfgPages, TheUserPageShowsABrowserPerConfiguredPageAndHidesTheOthersTabs) {
  const struct {
    const wchar_t* key;
    const char* tab;
    const NVWebCtrl& (CCfgUser::*browser)() const;
  } slots[] = {
      {L"user_info", "panel-id1", &CCfgUser::Info},
      {L"more", "panel-id2", &CCfgUser::More},
      {L"user_head", "panel-id3", &CCfgUser::Head},
      {L"user_pwd", "panel-id4", &CCfgUser::Password},
  };
  for (size_t configured = 0; configured < 4; ++configured) {
    for (size_t i = 0; i < 4; ++i) {
      GetAppConfig()->SetString(L"im", slots[i].key, i == configured ? L"http://127.0.0.1:9/me?uid=%uid%" : L"");
    }
    HWND window = Open<UserPage>();
    ASSERT_TRUE(window);
    UserPage* page = UserPage::last;
    htmlayout::dom::element root = htmlayout::dom::element::root_element(View(window));
    for (size_t i = 0; i < 4; ++i) {
      HWND browser = (page->*slots[i].browser)().m_hWnd;
      htmlayout::dom::element tab = root.find_first("div[panel='%s']", slots[i].tab);
      ASSERT_TRUE(tab.is_valid());
      EXPECT_EQ(browser != nullptr, i == configured) << slots[i].tab;
      EXPECT_EQ(tab.get_style_attribute("display") == L"none", i != configured) << slots[i].tab;
      if (browser) {
        EXPECT_EQ(Text(browser).find(L"%uid%"), std::wstring::npos);
      }
    }
    EXPECT_EQ(page->GetCaption(), L"CAPTION_USERINF");
    DestroyWindow(window);
  }
}

TEST_F(CfgPages, TheUserPageShowsTheFriendAuthenticationValueOfTheCore) {
  for (int value : {2, 0}) {
    web_.core->ChangeMyInfo(nullptr, nullptr, nullptr, -1, value);
    HWND window = Open<UserPage>();
    ASSERT_TRUE(window);
    htmlayout::dom::element auth = htmlayout::dom::element::root_element(View(window)).find_first("[id='CTRL_FRIENDAUTH']");
    ASSERT_TRUE(auth.is_valid());
    EXPECT_EQ(htmlayout::get_value(auth).get(-1), value);
    DestroyWindow(window);
  }
}

TEST_F(CfgPages, ApplyingSendsTheFriendAuthenticationValueAndKeepsItOnceTheServerTookIt) {
  NetHelper::InitWs2();
  Netlib::TaskEngine::Instance().Start(2);
  const struct {
    const wchar_t* entered;
    bool accepted;
    int requests;  // an unchanged value is not sent
    int sent;
    int kept;
  } cases[] = {{L"2", true, 1, 2, 2}, {L"x", true, 0, 0, 0}, {L"1", false, 1, 1, 0}};
  for (const auto& c : cases) {
    web_.core->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 0);
    TestServers::DirectoryServer directory;
    ROOT::ChangeUserInfoT<ROOT::RootData> received;
    directory.Handle(ROOT::ChangeUserInfoT<ROOT::RootData>::kType, [&](ROOT::RootData& request) {
      received = static_cast<ROOT::ChangeUserInfoT<ROOT::RootData>&>(request);
      return c.accepted;
    });
    ASSERT_TRUE(directory.Start());
    GetAppConfig()->SetString(L"domain", L"root_0", directory.Address().c_str());
    ASSERT_TRUE(web_.core->InitRootAddr(L""));
    HWND window = Open<UserPage>();
    ASSERT_TRUE(window);
    htmlayout::dom::element auth = htmlayout::dom::element::root_element(View(window)).find_first("[id='CTRL_FRIENDAUTH']");
    htmlayout::set_value(auth, json::value(c.entered));
    Click(window, HTMLCMD_BUTTON_CLICK, L"BTN_APPLY");
    // The request runs on an engine worker; the page does not wait for it.
    TestEnv::WaitFor([&] {
      WebCoreTest::WebCore::Pump();
      return directory.Requests(ROOT::ChangeUserInfoT<ROOT::RootData>::kType) >= c.requests &&
             web_.core->GetFlags() == c.kept;
    });
    WebCoreTest::WebCore::Pump();
    EXPECT_EQ(directory.Requests(ROOT::ChangeUserInfoT<ROOT::RootData>::kType), c.requests) << c.entered;
    EXPECT_EQ(received.value3, c.sent) << c.entered;
    if (c.requests) {
      EXPECT_EQ(received.value4, web_.core->GetMyStatus()) << c.entered;
    }
    EXPECT_EQ(web_.core->GetFlags(), c.kept) << c.entered;
    DestroyWindow(window);
    directory.Stop();
  }
  Netlib::TaskEngine::Instance().Stop();
}

// Answers the forwarded message with 1 and records where it went.
class ForwardingBrowser : public NVWebCtrl {
 public:
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (message != 895) return NVWebCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    forwarded = reinterpret_cast<MSG*>(lParam)->message;
    result = 1;
    return TRUE;
  }
  UINT forwarded = 0;
};

HWND PlainWindow(HWND parent, DWORD style) {
  static const ATOM registered = [] {
    WNDCLASSEXW plain{};
    plain.cbSize = sizeof plain;
    plain.lpfnWndProc = &DefWindowProcW;
    plain.lpszClassName = L"CfgPagePlain";
    return RegisterClassExW(&plain);
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"CfgPagePlain", L"", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
}

TEST_F(CfgPages, KeysAndMouseInsideABrowserGoToThatBrowser) {
  HWND parent = PlainWindow(nullptr, WS_POPUP | WS_VISIBLE);
  ForwardingBrowser first, second;
  PageBrowsers::Create(first, parent, L"");
  PageBrowsers::Create(second, parent, L"");
  HWND inner = PlainWindow(second.m_hWnd, WS_CHILD | WS_VISIBLE);
  NVWebCtrl absent;
  const struct {
    HWND focus;
    UINT message;
    BOOL answer;
    UINT firstGot;
    UINT secondGot;
  } cases[] = {
      {inner, WM_KEYDOWN, TRUE, 0, WM_KEYDOWN}, {second.m_hWnd, 265, TRUE, 0, 265}, {first.m_hWnd, 525, TRUE, 525, 0},
      {first.m_hWnd, 266, FALSE, 0, 0},         {first.m_hWnd, 511, FALSE, 0, 0},   {parent, WM_KEYDOWN, FALSE, 0, 0},
  };
  for (const auto& c : cases) {
    first.forwarded = second.forwarded = 0;
    SetFocus(c.focus);
    MSG msg{c.focus, c.message, 0, 0, 0, {0, 0}};
    EXPECT_EQ(PageBrowsers::ForwardToFocused(&msg, {&absent, &first, &second}), c.answer) << c.message;
    EXPECT_EQ(first.forwarded, c.firstGot) << c.message;
    EXPECT_EQ(second.forwarded, c.secondGot) << c.message;
  }
  DestroyWindow(parent);
}

}  // namespace

namespace {

void SetHighContrast(bool on) {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETHIGHCONTRAST, contrast.cbSize, &contrast, 0));
}

std::wstring MediaOf(HWND window) {
  Platform::Html::Engine* engine = Platform::Html::EngineOf(window);
  return engine ? engine->mediaType() : L"(no engine)";
}

// Every window's page is rendered for the media of the system's contrast setting at its load.
class PageMediaType : public CfgPages {
 protected:
  void TearDown() override { SetHighContrast(false); }
};

// Each page of the library loaded as a frame loads its pages: the skin page into the frame, the
// page into its view.
const wchar_t* g_page = L"";
class AnyPage : public CCfgPage {
 public:
  static constexpr int kFrameKind = 3990;
  std::wstring GetHtmlFile() const override { return g_page; }
};
template <htmlayout::FrameSkin kSkin>
struct SkinPolicy : htmlayout::CFramePolicyT<kSkin, 520, 380, false> {
  static BOOL GetFrameRect(RECT& rect) {
    rect = RECT{100, 100, 620, 480};
    return TRUE;
  }
};
template <htmlayout::FrameSkin kSkin>
HWND OpenWithSkin() {
  return htmlayout::CHTMLFrameT<AnyPage, SkinPolicy<kSkin>>::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW);
}

TEST_F(PageMediaType, EveryPageOfTheResourceLibraryLoadsInItsFrameForTheScreenOrContrastMedia) {
  std::vector<std::wstring> pages;
  for (const auto& entry : std::filesystem::directory_iterator(TestEnv::SourceDir() + "/Impl/Tessel/res")) {
    if (entry.path().extension() == ".htm") pages.push_back(Platform::Utf8ToWide(entry.path().filename().string()));
  }
  ASSERT_GE(pages.size(), 10u);
  for (bool contrast : {true, false}) {
    SetHighContrast(contrast);
    const std::wstring media = contrast ? L"contrast-screen" : L"screen";
    for (const std::wstring& page : pages) {
      g_page = page.c_str();
      for (HWND (*open)() : {&OpenWithSkin<htmlayout::kSkinEmpty>, &OpenWithSkin<htmlayout::kSkinDialog>,
                             &OpenWithSkin<htmlayout::kSkinDialog2>}) {
        HWND frame = open();
        ASSERT_TRUE(frame) << Platform::WideToUtf8(page);
        EXPECT_EQ(MediaOf(frame), media) << "the skin of " << Platform::WideToUtf8(page);
        EXPECT_EQ(MediaOf(View(frame)), media) << Platform::WideToUtf8(page);
        DestroyWindow(frame);
      }
    }
  }
  g_page = L"";
}

// A frame's title bar and borders are its skin page's: they take the contrast look with the page.
class ContrastSkins : public PageMediaType {
 protected:
  // The pixels of the frame's caption bar, from a picture of the whole frame.
  std::vector<uint32_t> CaptionPixels(HWND frame, RECT& box) {
    const std::string path = TestEnv::Root() + "/frame.png";
    EXPECT_TRUE(Platform::RenderWindowToPng(frame, Platform::Utf8ToWide(path)));
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(ThemeTest::ReadPng(path, pixels, width, height));
    box = htmlayout::dom::element::root_element(frame).find_first("[id='window-caption']").get_location(ROOT_RELATIVE | BORDER_BOX);
    std::vector<uint32_t> caption;
    for (int y = std::max(0L, static_cast<long>(box.top)); y < std::min<long>(box.bottom, height); ++y) {
      for (int x = std::max(0L, static_cast<long>(box.left)); x < std::min<long>(box.right, width); ++x) {
        caption.push_back(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
      }
    }
    return caption;
  }
};

TEST_F(ContrastSkins, AFramesTitleBarDiffersInTheContrastMediaAndMeetsSevenToOne) {
  std::vector<uint32_t> shown[2];
  for (bool contrast : {false, true}) {
    SetHighContrast(contrast);
    HWND frame = Open<CountingPage>();
    ASSERT_TRUE(frame);
    SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(L"Settings Window"), 0);
    RECT box{};
    shown[contrast] = CaptionPixels(frame, box);
    ASSERT_GT(box.right - box.left, 40);
    ASSERT_FALSE(shown[contrast].empty());
    DestroyWindow(frame);
  }
  EXPECT_NE(shown[0], shown[1]);
  // The caption's text against its background: the most common colour and the one that differs
  // most from it.
  std::map<uint32_t, size_t> counts;
  for (uint32_t pixel : shown[1]) ++counts[pixel & 0xFFFFFF];
  uint32_t background = counts.begin()->first;
  for (const auto& c : counts) {
    if (c.second > counts[background]) background = c.first;
  }
  double best = 1;
  for (const auto& c : counts) best = std::max(best, ThemeTest::ContrastRatio(c.first, background));
  EXPECT_GE(best, 7.0);
}

TEST_F(PageMediaType, SettingsPagesAndNoticesTakeTheMediaOfTheirLoad) {
  SetHighContrast(true);
  HWND settings = Open<CountingPage>();
  ASSERT_TRUE(settings);
  EXPECT_EQ(MediaOf(View(settings)), L"contrast-screen");
  HWND notice = (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0);
  ASSERT_TRUE(notice);
  EXPECT_EQ(MediaOf(notice), L"contrast-screen");
  DestroyWindow(notice);
  SetHighContrast(false);
  EXPECT_EQ(MediaOf(View(settings)), L"contrast-screen");  // shown pages keep theirs until loaded again
  DestroyWindow(settings);
  settings = Open<CountingPage>();
  EXPECT_EQ(MediaOf(View(settings)), L"screen");
  DestroyWindow(settings);
}

}  // namespace
