// The web share control: the address rule of its address box, its commands, who forwards the
// page's info, and, on a screen with pages from the loopback server, the browser it hosts and the
// snapshot that reaches the share page as an image file.
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebTestScreen.h"
#include "ShareFixture.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

namespace ShareTest {
namespace {

using Platform::Utf8ToWide;

CMeetShareWebCtrl& Web(TestContainer& container, ULONG host, const std::wstring& url = std::wstring()) {
  auto* control = dynamic_cast<CMeetShareWebCtrl*>(container.Make(5, CMeetShareBaseCtrl::kWeb, host, L"", url));
  EXPECT_NE(control, nullptr) << "type 3 has a web control";
  return *control;
}

void TypeAddress(CMeetShareWebCtrl& control, const wchar_t* text) {
  htmlayout::dom::element box = ShareFixture::Find(control, "CTRL_URL");
  ASSERT_TRUE(box.is_valid());
  box.set_value(json::value(text));
}

std::wstring Address(CMeetShareWebCtrl& control) { return control.GetElementValue(L"CTRL_URL"); }

// First, so that the process opens its screen before any window is made without one.
// The control and its browser on the test's screen, in a share page's place.
class WebShareCtrlScreen : public WebTest::Screen {
 protected:
  class Container : public TestContainer {
   public:
    HWND GetHostWindow() override { return host; }
    HWND host = nullptr;
  };

  static void SetUpTestSuite() { ShareFixture::SetUpTestSuite(); }
  static void TearDownTestSuite() { ShareFixture::TearDownTestSuite(); }
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    core = Tessel::Instance()->Create();
    ASSERT_TRUE(core);
    // The core answers for the logged-in user, who is member 42 here.
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return static_cast<int>(kSelf); };
    MEET::SetCoreHooks(hooks);
    container.host = WebTest::MakeChild(top, RECT{0, 0, 10, 10});
    SetWindowLongPtrW(container.host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostProc));
  }
  void TearDown() override {
    container.CloseAllPageCtrls();
    if (IsWindow(core)) DestroyWindow(core);
    images().clear();
    WebTest::Screen::TearDown();
  }
  CMeetShareWebCtrl& Shown(ULONG host, const std::string& url) {
    CMeetShareWebCtrl& control = Web(container, host, Utf8ToWide(url));
    SetParent(control.m_hWnd, top);
    SetWindowLongW(control.m_hWnd, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    MoveWindow(control.m_hWnd, 0, 0, 600, 400, TRUE);
    ShowWindow(control.m_hWnd, SW_SHOW);
    return control;
  }
  static std::vector<UI::ImageFileT<UI::UiData>>& images() {
    static std::vector<UI::ImageFileT<UI::UiData>> seen;
    return seen;
  }
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UI::ImageFileT<UI::UiData>::kType) {
      if (auto* image = dynamic_cast<UI::ImageFileT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam))) {
        images().push_back(*image);
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  Container container;
  HWND core = nullptr;
};

TEST_F(WebShareCtrlScreen, ThePresentersNavigationGoesOutAndAFollowersAddressBoxFollows) {
  Serve("/start.htm", "<html><body>start</body></html>");
  Serve("/next.htm", "<html><body>next</body></html>");
  CMeetShareWebCtrl& presenter = Shown(kSelf, Url("/start.htm"));
  ASSERT_NE(presenter.PageWindow(), nullptr) << "the browser's page sits at CTRL_BROWSER";
  ASSERT_TRUE(PumpUntil([&] { return !container.sent.empty(); }));
  EXPECT_NE(container.sent.back().second.find("url=\"" + Url("/start.htm") + "\""), std::string::npos);
  EXPECT_EQ(Address(presenter), Utf8ToWide(Url("/start.htm")));

  // An address typed without its scheme is navigated to, and shown, with "http://" before it.
  const std::string typed = Url("/next.htm").substr(std::string("http://").size());
  container.sent.clear();
  TypeAddress(presenter, Utf8ToWide(typed).c_str());
  ShareFixture::Command(presenter, "BTN_GO", HTMLCMD_BUTTON_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return !container.sent.empty(); }));
  EXPECT_NE(container.sent.back().second.find("url=\"" + Url("/next.htm") + "\""), std::string::npos);
  EXPECT_EQ(Address(presenter), Utf8ToWide(Url("/next.htm")));

  // What the presenter sent, as the follower's container hands it on.
  const std::string info = "<page id=\"5\" type=\"3\" creator=\"42\" status=\"1\"><content url=\"" +
                           Url("/start.htm") + "\" /></page>";
  container.sent.clear();
  presenter.SetHost(kTeacher);
  presenter.ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
  ASSERT_TRUE(PumpUntil([&] { return Address(presenter) == Utf8ToWide(Url("/start.htm")); }));
  PumpFor(300);
  EXPECT_TRUE(container.sent.empty()) << "the follower does not echo it";
}

TEST_F(WebShareCtrlScreen, ASnapshotNamedByAGuidReachesTheSharePageAsAnImageFile) {
  Serve("/page.htm", "<html><body style='margin:0'><div style='height:900px'>lesson</div></body></html>");
  CMeetShareWebCtrl& control = Shown(kTeacher, Url("/page.htm"));
  ASSERT_TRUE(PumpUntil([&] { return Address(control) == Utf8ToWide(Url("/page.htm")); }));
  PumpFor(300);
  ShareFixture::Command(control, "CMD_SNAPSHOT", HTMLCMD_COMMAND);
  ASSERT_TRUE(PumpUntil([&] { return !images().empty(); }));
  const UI::ImageFileT<UI::UiData>& image = images().front();
  const std::wstring folder = CMeetShareWebCtrl::SnapshotFolder();
  EXPECT_EQ(folder, GetUserDataFolder(static_cast<int>(kSelf), L"Temp") + L"cache/");
  ASSERT_EQ(image.path.rfind(folder, 0), 0u) << Platform::WideToUtf8(image.path);
  EXPECT_EQ(image.path.substr(folder.size()), image.name);
  // 36 characters of a GUID, then the extension.
  ASSERT_EQ(image.name.size(), 40u);
  EXPECT_EQ(image.name.substr(36), L".jpg");
  EXPECT_EQ(image.name[8], L'-');
  EXPECT_GT(GetFileLength(image.path.c_str()), 0u);
  EXPECT_EQ(ShareFixture::Body(control, "snapshot"), L"true");
}

// A share page makes the control and hands it the listed page info before the control's window and
// its browser exist; the page then opens on the listed address, the page info applied after it.
TEST_F(WebShareCtrlScreen, PageInfoGivenBeforeThePageExistsIsAppliedWhenItOpens) {
  Serve("/start.htm", "<html><body>start</body></html>");
  Serve("/next.htm", "<html><body>next</body></html>");
  const std::string start = Url("/start.htm"), next = Url("/next.htm");
  struct Case {
    const char* name;
    ULONG host;
    std::string listed;  // the control's own address
    std::string info;    // the page info's address, none when empty
    std::string shown;
  } const cases[] = {
      {"listed without an address", 0, "", start, start},
      {"the presenter's later address", 0, start, next, next},
      {"a file of this computer", 0, "file:///etc/passwd", "", ""},
      {"the presenter's own text without a scheme", kSelf, start.substr(7), "", start},
  };
  ULONG id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareCtrlParams params;
    params.pageId = ++id;
    params.shareType = CMeetShareBaseCtrl::kWeb;
    params.creator = kTeacher;
    params.hostId = c.host;
    params.fileUrl = Utf8ToWide(c.listed);
    params.container = &container;
    auto* control = dynamic_cast<CMeetShareWebCtrl*>(container.CreatePageCtrl(params));
    ASSERT_NE(control, nullptr);
    if (!c.info.empty()) {
      const std::string info = "<page id=\"" + std::to_string(id) + "\" type=\"3\" creator=\"7\" status=\"1\"><content url=\"" +
                               c.info + "\" /></page>";
      control->ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
    }
    control->Create(top, RECT{0, 0, 600, 400}, nullptr, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(control->PageWindow(), nullptr);
    const std::wstring shown = c.shown.empty() ? L"http://" : Utf8ToWide(c.shown);
    EXPECT_TRUE(PumpUntil([&] { return Address(*control) == shown; })) << Platform::WideToUtf8(Address(*control));
    char* text = nullptr;
    ASSERT_GT(control->AllocPageInfo(&text), 0u);
    EXPECT_NE(std::string(text).find("url=\"" + c.shown + "\""), std::string::npos) << text;
    control->FreePageInfo(text);
  }
}

TEST(WebShareCtrlAddress, TextWithoutAWebSchemeGetsHttpInFront) {
  struct Case {
    const wchar_t* typed;
    const wchar_t* address;
  } const cases[] = {
      {L"example.org", L"http://example.org"},
      {L"", L"http://"},
      {L"  example.org/a b ", L"http://example.org/a b"},
      {L"http://example.org", L"http://example.org"},
      {L"HTTP://Example.org", L"HTTP://Example.org"},
      {L"https://x", L"https://x"},
      {L"HTTPS://x", L"HTTPS://x"},
      {L"ftp://x", L"http://ftp://x"},
      {L"javascript:alert(1)", L"http://javascript:alert(1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(CMeetShareWebCtrl::AddressRule(c.typed), c.address) << c.typed;
}

class WebShareCtrl : public ShareFixture {};

TEST_F(WebShareCtrl, GoNavigatesToTheRuledAddressAndClearLeavesHttp) {
  CMeetShareWebCtrl& control = Web(container_, kSelf, L"http://127.0.0.1/start.htm");
  EXPECT_EQ(Body(control, "host"), L"true");
  TypeAddress(control, L"example.org");
  Command(control, "BTN_GO", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(control.FileUrl(), L"http://example.org");
  TypeAddress(control, L"https://x");
  Command(control, "BTN_GO", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(control.FileUrl(), L"https://x");
  TypeAddress(control, L"other.org");
  control.Refresh();
  EXPECT_EQ(control.FileUrl(), L"https://x") << "a refresh keeps the page's address";
  Command(control, "BTN_CLEAR", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(Address(control), L"http://");
}

TEST_F(WebShareCtrl, OnlyThePresentersPageActionGoesIntoTheMeeting) {
  const std::string info = "<page id=\"5\" type=\"3\" creator=\"7\" status=\"1\"><content url=\"http://a/\" /></page>";
  CMeetShareWebCtrl& follower = Web(container_, kTeacher);
  EXPECT_EQ(Body(follower, "host"), L"false");
  EXPECT_NE(Find(follower, "CTRL_URL").get_attribute("readonly"), nullptr) << "a follower's address is read-only";
  follower.OnPageAction(info.c_str(), static_cast<int>(info.size()));
  EXPECT_TRUE(container_.sent.empty()) << "a follower's own click is not forwarded";

  follower.SetHost(kSelf);
  EXPECT_EQ(Find(follower, "CTRL_URL").get_attribute("readonly"), nullptr);
  follower.OnPageAction(info.c_str(), static_cast<int>(info.size()));
  ASSERT_EQ(container_.sent.size(), 1u);
  EXPECT_EQ(container_.sent[0].first, 0u) << "to everyone";
  EXPECT_NE(container_.sent[0].second.find("url=\"http://a/\""), std::string::npos) << container_.sent[0].second;
}

TEST_F(WebShareCtrl, TheAddressBoxShowsEveryChangedAddressByTheRule) {
  CMeetShareWebCtrl& control = Web(container_, kTeacher);
  control.OnUrlChanged(L"https://lesson.example.org/");
  EXPECT_EQ(Address(control), L"https://lesson.example.org/");
  control.OnUrlChanged(L"");
  EXPECT_EQ(Address(control), L"http://");
}

}  // namespace
}  // namespace ShareTest
