// The view template: clicks become frame messages and HTML commands, menus run their link
// commands, pages and what they refer to come from the resource library, and a page lets its
// frame be dragged beside its registered elements.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "FrameFixture.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/PageData.h"

namespace {

using FrameTest::RecordingWindow;

class TestView : public htmlayout::CHTMLView<TestView> {
 public:
  std::wstring GetHtmlFile() const override { return file; }
  int OnOpenLink(const wchar_t* url) override {
    links.push_back(url);
    return 0;
  }
  LRESULT OnCreatePage() override {
    ++created;
    return 0;
  }
  LRESULT OnDataLoaded(LPNMHL_DATA_LOADED loaded) override {
    served.push_back(loaded->uri);
    return 0;
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (CHTMLView<TestView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (message == WM_HTMLCOMMAND) commands.push_back({static_cast<int>(wParam), reinterpret_cast<HtmlCommandRecord*>(lParam)->id});
    if (message == htmlayout::WM_HTML_OPTIONS) ++options;
    return FALSE;
  }

  std::wstring file;
  std::vector<std::wstring> links;
  std::vector<std::pair<int, std::wstring>> commands;
  std::vector<std::wstring> served;
  int created = 0;
  int options = 0;
};

const char kPage[] =
    "<html><body style='margin:0'>"
    "<button id='BTN_CLOSE'>c</button><button id='BTN_MINIMIZE'>n</button><button id='BTN_MAXIMIZE'>x</button>"
    "<button id='BTN_OPTIONS'>o</button><button>none</button><button id='BTN_X'>X</button>"
    "<div id='MENU_OWNER'>menu</div>"
    "<li id='MENUITEM_A' command='OpenLink' url='http://a/'>a</li>"
    "<li id='MENUITEM_B' command='OPENLINK' url='http://b/'>b</li>"
    "<li id='MENUITEM_C' command='openlink' url='http://c/'>c</li>"
    "<li id='MENUITEM_D' command='other'>d</li>"
    "<p style='height:200px'>text</p></body></html>";

class HtmlView : public FrameTest::Fixture {
 protected:
  HWND Make(TestView& view, const char* html = kPage) {
    HWND window = view.Create(parent_.hwnd(), RECT{0, 0, 400, 300});
    if (html) WTL::LoadPageHtml(window, reinterpret_cast<const BYTE*>(html), static_cast<UINT>(strlen(html)), nullptr);
    return window;
  }
  // A real click: press and release of the main button in the middle of the element.
  static void Click(HWND window, const char* id) {
    htmlayout::dom::element el = htmlayout::dom::element::root_element(window).find_first("[id='%s']", id);
    ASSERT_TRUE(el.is_valid()) << id;
    const RECT box = el.get_location(ROOT_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
  }
  static void MenuClick(HWND window, const char* item) {
    htmlayout::dom::element root = htmlayout::dom::element::root_element(window);
    htmlayout::dom::element owner = root.find_first("[id='MENU_OWNER']");
    htmlayout::dom::element clicked = root.find_first("[id='%s']", item);
    BOOL handled = FALSE;
    HTMLayoutSendEvent(owner, MENU_ITEM_CLICK, clicked, 0, &handled);
  }

  RecordingWindow parent_;
};

TEST_F(HtmlView, ClicksBecomeFrameMessagesAndCommands) {
  TestView view;
  HWND window = Make(view);
  ASSERT_TRUE(window);
  const struct {
    const char* id;
    UINT posted;  // to the parent, 0 for none
    int options;
    std::vector<std::pair<int, std::wstring>> commands;  // that reach the concrete view (the press too)
  } cases[] = {
      {"BTN_CLOSE", 4006, 0, {{HTMLCMD_BUTTON_PRESS, L"BTN_CLOSE"}}},
      {"BTN_MINIMIZE", 4007, 0, {{HTMLCMD_BUTTON_PRESS, L"BTN_MINIMIZE"}}},
      {"BTN_MAXIMIZE", 4008, 0, {{HTMLCMD_BUTTON_PRESS, L"BTN_MAXIMIZE"}}},
      {"BTN_OPTIONS", 0, 1, {{HTMLCMD_BUTTON_PRESS, L"BTN_OPTIONS"}}},
      {"BTN_X", 0, 0, {{HTMLCMD_BUTTON_PRESS, L"BTN_X"}, {HTMLCMD_BUTTON_CLICK, L"BTN_X"}}},
  };
  for (const auto& c : cases) {
    parent_.got.clear();
    view.commands.clear();
    view.options = 0;
    Click(window, c.id);
    Pump();
    EXPECT_EQ(parent_.Got(c.posted), c.posted != 0) << c.id;
    if (!c.posted) {
      EXPECT_TRUE(parent_.got.empty()) << c.id;
    }
    EXPECT_EQ(view.options, c.options) << c.id;
    EXPECT_EQ(view.commands, c.commands) << c.id;
  }
  // A button without an id sends nothing at all.
  parent_.got.clear();
  view.commands.clear();
  htmlayout::dom::element plain = htmlayout::dom::element::root_element(window).find_all("button")[4];
  EXPECT_EQ(view.SendHtmlCommand(plain, HTMLCMD_BUTTON_CLICK), 0);
  EXPECT_TRUE(view.commands.empty());
}

TEST_F(HtmlView, MenuItemsRunTheirLinkCommandInAnyCaseAndOthersBecomeKindFour) {
  TestView view;
  HWND window = Make(view);
  for (const char* item : {"MENUITEM_A", "MENUITEM_B", "MENUITEM_C", "MENUITEM_D"}) MenuClick(window, item);
  EXPECT_EQ(view.links, (std::vector<std::wstring>{L"http://a/", L"http://b/", L"http://c/"}));
  EXPECT_EQ(view.commands, (std::vector<std::pair<int, std::wstring>>{{HTMLCMD_MENU_ITEM, L"MENUITEM_D"}}));
}

TEST_F(HtmlView, AnUnknownPageGivesAnEmptyViewThatIsStillToldItWasCreated) {
  for (const wchar_t* file : {L"", L"nosuchpage.htm"}) {
    TestView view;
    view.file = file;
    HWND window = Make(view, nullptr);
    ASSERT_TRUE(window);
    EXPECT_FALSE(htmlayout::dom::element::root_element(window).find_first("body").is_valid());
    EXPECT_EQ(view.created, 0);  // posted: it runs from the loop
    Pump();
    EXPECT_EQ(view.created, 1);
  }
}

TEST_F(HtmlView, APageOfTheLibraryLoadsAndItsResourcesAreServedByTheirLastName) {
  TestView view;
  view.file = L"skindialog.htm";
  HWND window = Make(view, nullptr);
  EXPECT_TRUE(htmlayout::dom::element::root_element(window).find_first("[id='window-content']").is_valid());
  EXPECT_GT(view.served.size(), 0u);  // its style sheet and pictures
  view.served.clear();
  const char page[] = "<html><body><img src='img/sub\\skinempty.htm'><img src='a/b/skindialog2.htm'>"
                      "<img src='nowhere/missing.png'></body></html>";
  WTL::LoadPageHtml(window, reinterpret_cast<const BYTE*>(page), sizeof page - 1, nullptr);
  ASSERT_EQ(view.served.size(), 2u);
  EXPECT_NE(view.served[0].find(L"skinempty.htm"), std::wstring::npos);
  EXPECT_NE(view.served[1].find(L"skindialog2.htm"), std::wstring::npos);
}

// Only pictures inside the user data folder are read from the disk for a page; everything else
// of the disk is refused, ".." and links included.
TEST_F(HtmlView, FileAddressesServeOnlyPicturesOfTheUserDataFolder) {
  const std::string inside = Platform::WideToUtf8(GetUserDataFolder(0, L"Users"));
  ASSERT_TRUE(CreateFolderPath(Platform::Utf8ToWide(inside).c_str()));
  std::ofstream(inside + "me.png") << "picture";
  std::ofstream(inside + "notes.txt") << "text";
  const std::string outside = Platform::WideToUtf8(GetTempFolder()) + "other.png";
  std::ofstream(outside) << "picture";
  const std::string link = inside + "link.png";
  std::remove(link.c_str());
  ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
  const struct {
    std::string path;
    bool served;
  } cases[] = {
      {inside + "me.png", true},
      {inside + "notes.txt", false},
      {inside + "../Users/./me.png", true},
      {inside + "../../../other.png", false},
      {outside, false},
      {link, false},
  };
  for (const auto& c : cases) {
    TestView view;
    HWND window = Make(view, nullptr);
    const std::string page = "<html><body><img src='file://" + c.path + "'></body></html>";
    WTL::LoadPageHtml(window, reinterpret_cast<const BYTE*>(page.data()), static_cast<UINT>(page.size()), nullptr);
    EXPECT_EQ(view.served.size(), c.served ? 1u : 0u) << c.path;
    EXPECT_EQ(htmlayout::AllowedPagePicture(Platform::Utf8ToWide("file://" + c.path)).empty(), !c.served) << c.path;
  }
}

TEST_F(HtmlView, APressBesideARegisteredElementDragsTheFrameAndOnItClicks) {
  TestView view;
  HWND window = Make(view);
  RECT screen{};
  GetWindowRect(window, &screen);
  const RECT button = htmlayout::dom::element::root_element(window).find_first("[id='BTN_X']").get_location(
      ROOT_RELATIVE | BORDER_BOX);
  const LPARAM on = MAKELPARAM(screen.left + button.left + 2, screen.top + button.top + 2);
  const LPARAM beside = MAKELPARAM(screen.left + 300, screen.top + 250);
  // Nothing registered: never a drag area.
  EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, beside), HTCLIENT);
  EXPECT_EQ(view.AddNoDragElement("NO_SUCH"), 0);
  EXPECT_EQ(view.AddNoDragElement("BTN_X"), 1);
  EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, on), HTCLIENT);
  Pump();
  EXPECT_FALSE(parent_.Got(WM_NCLBUTTONDOWN));
  EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, beside), 0);
  Pump();
  ASSERT_TRUE(parent_.Got(WM_NCLBUTTONDOWN));
  EXPECT_EQ(parent_.got.back().wParam, WPARAM{HTCAPTION});
  EXPECT_EQ(parent_.got.back().lParam, beside);
}

TEST_F(HtmlView, AFitRequestTakesTheParentsWidthAndThePagesHeight) {
  TestView view;
  HWND window = Make(view);
  SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 400);  // a size carried is not a fit request
  MoveWindow(parent_.hwnd(), 0, 0, 250, 600, FALSE);
  SendMessageW(window, WM_SIZE, 0, 0);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 250);
  EXPECT_EQ(static_cast<UINT>(rect.bottom - rect.top), HTMLayoutGetMinHeight(window, 250));
  EXPECT_GT(rect.bottom - rect.top, 200);
}

TEST_F(HtmlView, ASelectGivesTheValueOfTheOptionItsCaptionShows) {
  TestView view;
  HWND window = Make(view);
  htmlayout::dom::element body = htmlayout::dom::element::root_element(window).find_first("body");
  htmlayout::dom::element select = htmlayout::dom::element::create("div");
  body.append(select);
  htmlayout::dom::element caption = htmlayout::dom::element::create("caption", L"B");
  select.append(caption);
  for (const auto& o : {std::make_pair(L"A", L"1"), std::make_pair(L"B", L"2"), std::make_pair(L"C", L"3")}) {
    htmlayout::dom::element option = htmlayout::dom::element::create("option", o.first);
    option.set_attribute("value", o.second);
    select.append(option);
  }
  EXPECT_EQ(view.GetSelectValue(select), L"2");
  caption.set_text(L"b");
  EXPECT_EQ(view.GetSelectValue(select), L"");
  caption.set_text(L"Z");
  EXPECT_EQ(view.GetSelectValue(select), L"");
}

TEST_F(HtmlView, TabGoesToTheViewOnlyWhileTheViewHasTheFocus) {
  TestView view;
  HWND window = Make(view);
  MSG tab{window, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  SetFocus(window);
  EXPECT_TRUE(view.PreTranslateMessage(&tab));
  SetFocus(parent_.hwnd());
  EXPECT_FALSE(view.PreTranslateMessage(&tab));
  MSG other{window, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  SetFocus(window);
  EXPECT_FALSE(view.PreTranslateMessage(&other));
}

}  // namespace
