#include <gtest/gtest.h>

#include <algorithm>

#include "HtmlTestHost.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

// Its own show state (the host window itself is not shown).
bool Shown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

bool Requested(const HtmlTestHost& host, const std::wstring& url) {
  return std::find(host.requested.begin(), host.requested.end(), url) != host.requested.end();
}

TEST(HtmlEngineWidgets, AWidgetGetsItsChildWindowFromTheHostAndLosesItWithTheElement) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  ASSERT_NE(host.createdControl, nullptr);
  EXPECT_EQ(host.controlParent, host.window);
  EXPECT_EQ(GetParent(host.createdControl), host.window);
  element widget = host.ById("CTRL_VIDEO");
  EXPECT_EQ(widget.get_element_hwnd(false), host.createdControl);
  EXPECT_EQ(widget.get_element_hwnd(true), host.window);
  // The style places the widget absolutely.
  RECT box = widget.get_location(ROOT_RELATIVE | BORDER_BOX);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 170);
  EXPECT_EQ(box.bottom, 140);
  RECT placed{};
  GetWindowRect(host.createdControl, &placed);
  EXPECT_EQ(placed.right - placed.left, 160);
  EXPECT_EQ(placed.bottom - placed.top, 120);
  widget.set_style_attribute("width", L"200px");
  SendMessageW(host.window, WM_SIZE, 0, MAKELPARAM(320, 480));
  GetWindowRect(host.createdControl, &placed);
  EXPECT_EQ(placed.right - placed.left, 200) << "the window follows its element";

  HWND control = host.createdControl;
  widget.destroy();
  EXPECT_EQ(host.destroyedControls, std::vector<std::wstring>{L"CTRL_VIDEO"});
  EXPECT_FALSE(IsWindow(control));
}

// A tab panel that is not selected hides the windows of its widgets, and only those it hid.
TEST(HtmlEngineWidgets, AWidgetThatIsNotShownHidesItsWindow) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  ASSERT_TRUE(Shown(host.createdControl));
  element widget = host.ById("CTRL_VIDEO");
  widget.parent().set_style_attribute("display", L"none");
  SendMessageW(host.window, WM_SIZE, 0, MAKELPARAM(320, 480));
  EXPECT_FALSE(Shown(host.createdControl));
  widget.parent().set_style_attribute("display", L"block");
  SendMessageW(host.window, WM_SIZE, 0, MAKELPARAM(320, 480));
  EXPECT_TRUE(Shown(host.createdControl));
  ShowWindow(host.createdControl, SW_HIDE);  // the host's own choice stays
  SendMessageW(host.window, WM_SIZE, 0, MAKELPARAM(320, 480));
  EXPECT_FALSE(Shown(host.createdControl));
}

TEST(HtmlEngineWidgets, AHostThatKeepsTheWindowGetsItBack) {
  HtmlTestHost host;
  host.keepControlOnDestroy = true;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  HWND control = host.createdControl;
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));  // the old page's widget goes with the page
  EXPECT_EQ(host.destroyedControls.size(), 1u);
  EXPECT_TRUE(IsWindow(control));
  DestroyWindow(control);
}

TEST(HtmlEngineWidgets, APageLoadsItsDataFromTheHostAndReportsInOrder) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  EXPECT_TRUE(Requested(host, L"res/enginetest.css"));
  EXPECT_TRUE(Requested(host, L"enginetest.png"));
  // The style sheet came from the library: its behaviours are attached.
  EXPECT_TRUE(host.ById("PANEL_1").get_state(STATE_EXPANDED));
  EXPECT_EQ(host.ById("MAIN_TOP").get_style_attribute("foreground-image"), L"url(enginetest.png)");
  auto& n = host.notifications;
  auto first = [&](UINT code) { return std::find(n.begin(), n.end(), code) - n.begin(); };
  auto last = [&](UINT code) { return n.rend() - std::find(n.rbegin(), n.rend(), code) - 1; };
  EXPECT_LT(first(HLN_LOAD_DATA), first(HLN_DATA_LOADED));
  EXPECT_LT(last(HLN_DATA_LOADED), first(HLN_ATTACH_BEHAVIOR)) << "style sheets come before behaviours";
  EXPECT_LT(first(HLN_ATTACH_BEHAVIOR), first(HLN_CREATE_CONTROL));
  EXPECT_LT(first(HLN_CREATE_CONTROL), first(HLN_CONTROL_CREATED));
  EXPECT_EQ(n.back(), static_cast<UINT>(HLN_DOCUMENT_COMPLETE));
  EXPECT_EQ(std::count(n.begin(), n.end(), static_cast<UINT>(HLN_CONTROL_CREATED)), 1)
      << "only the widget the host made a window for";
}

TEST(HtmlEngineWidgets, FilesAndBaseAddressesLoadFromDisk) {
  HtmlTestHost host;
  const std::string folder = TestEnv::Root() + "/page";
  TestEnv::WriteFile(folder + "/own.css", "#A { behavior: command; width: 50px }");
  TestEnv::WriteFile(folder + "/page.htm",
                     "<html><head><link rel='stylesheet' href='own.css'></head>"
                     "<body style='height: 240px'><div id='A'>a</div></body></html>");
  ASSERT_TRUE(HTMLayoutLoadFile(host.window, Platform::Utf8ToWide(folder + "/page.htm").c_str()));
  EXPECT_TRUE(Requested(host, Platform::Utf8ToWide("file://" + folder + "/own.css")));
  EXPECT_EQ(host.ById("A").get_location(ROOT_RELATIVE | BORDER_BOX).right, 50);
  EXPECT_EQ(HTMLayoutGetMinHeight(host.window, 320), 240u);
  EXPECT_FALSE(HTMLayoutLoadFile(host.window, L"/no/such/page.htm"));
  EXPECT_TRUE(host.ById("A").is_valid()) << "a page that cannot be read leaves the old one";

  // A page of a scheme and a name alone asks for its neighbours in that scheme.
  const std::string page = "<html><head><link rel='stylesheet' href='own.css'></head><body></body></html>";
  ASSERT_TRUE(HTMLayoutLoadHtmlEx(host.window, reinterpret_cast<LPCBYTE>(page.data()), static_cast<UINT>(page.size()),
                                  L"res:main.htm"));
  EXPECT_TRUE(Requested(host, L"res:own.css"));
}

TEST(HtmlEngineWidgets, TheMediaTypeChoosesMediaRules) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  EXPECT_EQ(host.Root().find_first("body").get_style_attribute("background-color"), L"");
  EXPECT_TRUE(host.ById("MAIN_TOP").visible());
  EXPECT_FALSE(host.ById("box-alert").visible());
  ASSERT_TRUE(HTMLayoutSetMediaType(host.window, L"contrast-screen"));
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  EXPECT_EQ(host.Root().find_first("body").get_style_attribute("background-color"), L"black");
  HTMLayoutSetMediaType(host.window, L"print");
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  EXPECT_FALSE(host.ById("MAIN_TOP").visible());
}

}  // namespace
