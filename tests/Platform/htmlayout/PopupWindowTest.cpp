// Pop-ups shown in windows of their own: placed at their anchor on the screen, painted and hit
// there even where a child window covers the page, and closed by a choice, a press outside,
// Escape or their window losing activation.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/PopupWindow.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/user/Paint.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const char kPage[] = R"HTML(<html><head><style>
  body { margin: 0; }
  #OPEN { position: absolute; left: 10px; top: 10px; width: 60px; height: 20px; }
  menu > li { display: block; height: 20px; width: 100px; }
  #LAST { background-color: #ff0000; }
  #DEEP { background-color: #00ff00; }
</style></head><body>
<button id="OPEN" menu="MENU">Open</button>
<menu id="MENU"><li id="FIRST">First</li><li id="MORE">More<menu id="SUBMENU"><li id="DEEP">Deep</li></menu></li><li id="LAST">Last</li></menu>
</body></html>)HTML";

// A child window over the page where the menu drops, painting itself blue.
LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (cairo_t* cr = Platform::PaintContext()) {
      cairo_set_source_rgb(cr, 0, 0, 1);
      cairo_paint(cr);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

const POINT kPageAt{100, 100};

class HtmlEnginePopups : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW cover{};
    cover.cbSize = sizeof cover;
    cover.lpfnWndProc = &CoverProc;
    cover.lpszClassName = L"PopupTestCover";
    RegisterClassExW(&cover);
    // As a frame's view: the page is a child window of a top-level one.
    frame_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, kPageAt.x, kPageAt.y, 320, 300,
                             nullptr, nullptr, nullptr, nullptr);
    page_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 320, 300, frame_, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(HTMLayoutLoadHtml(page_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
    cover_ = CreateWindowExW(0, L"PopupTestCover", L"", WS_CHILD | WS_VISIBLE, 0, 40, 320, 260, page_, nullptr,
                             nullptr, nullptr);
    HTMLayoutWindowAttachEventHandler(page_, &Record, this, HANDLE_BEHAVIOR_EVENT);
  }
  void TearDown() override { DestroyWindow(frame_); }

  static BOOL CALLBACK Record(LPVOID tag, HELEMENT, UINT, LPVOID prm) {
    auto* params = static_cast<BEHAVIOR_EVENT_PARAMS*>(prm);
    if (params->cmd & SINKING) return FALSE;
    const UINT code = params->cmd & ~HANDLED;
    auto* self = static_cast<HtmlEnginePopups*>(tag);
    if (code == MENU_ITEM_CLICK) self->chosen_.push_back(element(params->he).get_attribute("id"));
    if (code == POPUP_DISMISSED) ++self->dismissed_;
    return FALSE;
  }

  element ById(const char* id) const { return element::root_element(page_).find_first("[id='%s']", id); }
  RECT Box(const char* id) const { return ById(id).get_location(ROOT_RELATIVE | BORDER_BOX); }
  static RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  // The window of a pop-up while it shows, else null.
  HWND WindowOf(const char* id) const {
    return Platform::Html::EngineOf(page_)->PopupWindowOf(static_cast<Platform::Html::Node*>(HELEMENT(ById(id))));
  }
  // Whether any pop-up window is open.
  static bool AnyPopupWindow() { return FindWindowW(L"HTMLayoutPopup", nullptr) != nullptr; }
  // A press and a release of the main button at the middle of an element of a shown pop-up, sent
  // to that pop-up's window as the mouse would.
  void ClickIn(HWND popup, const char* menu, const char* id) {
    const RECT item = Box(id), origin = Box(menu);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2 - origin.left, (item.top + item.bottom) / 2 - origin.top);
    SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(popup, WM_LBUTTONUP, 0, at);
  }
  // The colour of a pixel of what the window paints, as 0xRRGGBB.
  static uint32_t PixelOf(HWND window, POINT at) {
    const RECT rect = WindowRect(window);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, rect.right - rect.left, rect.bottom - rect.top);
    cairo_t* cr = cairo_create(surface);
    Platform::PaintWindow(window, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + at.y * cairo_image_surface_get_stride(surface);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[at.x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixel;
  }

  HWND frame_ = nullptr;
  HWND page_ = nullptr;
  HWND cover_ = nullptr;
  std::vector<std::wstring> chosen_;
  int dismissed_ = 0;
};

TEST_F(HtmlEnginePopups, AMenuOpensBelowItsAnchorInAWindowOfItsOwnOverTheChildWindows) {
  ASSERT_TRUE(Driver::Click(ById("OPEN")));
  const HWND popup = WindowOf("MENU");
  ASSERT_TRUE(popup);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_EQ(GetWindow(popup, GW_OWNER), frame_) << "owned by the page's top-level window";
  EXPECT_FALSE(GetWindowLongW(popup, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << "in no task bar";
  const RECT anchor = Box("OPEN"), menu = Box("MENU"), shown = WindowRect(popup);
  EXPECT_EQ(shown.left, kPageAt.x + anchor.left);
  EXPECT_EQ(shown.top, kPageAt.y + anchor.bottom);
  EXPECT_EQ(shown.right - shown.left, menu.right - menu.left);
  EXPECT_EQ(shown.bottom - shown.top, menu.bottom - menu.top);

  // The last item lies where the child window covers the page: the page shows the child there,
  // the pop-up's window shows the item.
  const RECT last = Box("LAST");
  const POINT inPopup{(last.left + last.right) / 2 - menu.left, (last.top + last.bottom) / 2 - menu.top};
  EXPECT_EQ(PixelOf(page_, POINT{shown.left - kPageAt.x + inPopup.x, shown.top - kPageAt.y + inPopup.y}), 0x0000FFu);
  EXPECT_EQ(PixelOf(popup, inPopup), 0xFF0000u);

  ClickIn(popup, "MENU", "LAST");
  EXPECT_EQ(chosen_, std::vector<std::wstring>{L"LAST"});
  EXPECT_FALSE(IsWindow(popup)) << "the choice closes the menu";
  EXPECT_FALSE(ById("MENU").get_state(STATE_POPUP));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HtmlEnginePopups, ASubmenuOpensBesideItsItemAndAChoiceClosesBoth) {
  ASSERT_TRUE(Driver::Click(ById("OPEN")));
  ClickIn(WindowOf("MENU"), "MENU", "MORE");
  const HWND inner = WindowOf("SUBMENU");
  ASSERT_TRUE(inner);
  ASSERT_TRUE(WindowOf("MENU")) << "the menu stays open under its submenu";
  const RECT menu = WindowRect(WindowOf("MENU")), item = Box("MORE"), origin = Box("MENU");
  const RECT submenu = WindowRect(inner);
  EXPECT_EQ(submenu.left, menu.left + item.right - origin.left);
  EXPECT_EQ(submenu.top, menu.top + item.top - origin.top);
  EXPECT_EQ(GetCapture(), inner);

  ClickIn(inner, "SUBMENU", "DEEP");
  EXPECT_EQ(chosen_, std::vector<std::wstring>{L"DEEP"});
  EXPECT_FALSE(AnyPopupWindow());
  EXPECT_EQ(dismissed_, 2);
}

TEST_F(HtmlEnginePopups, APressOutsideEscapeOrTheOwnerLosingActivationCloseItWithoutAChoice) {
  struct Case {
    const char* what;
    void (*close)(HWND frame, HWND page, HWND popup);
  };
  const Case cases[] = {
      {"a press outside the pop-up", [](HWND, HWND, HWND popup) { SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, -5)); }},
      {"a click on the page", [](HWND, HWND page, HWND) {
         SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
         SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(200, 20));
       }},
      {"a click on its anchor, whose release does not open it again", [](HWND, HWND page, HWND) {
         SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
         SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
       }},
      {"Escape", [](HWND, HWND page, HWND) { SendMessageW(page, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"the owner frame deactivated", [](HWND frame, HWND, HWND) { SendMessageW(frame, WM_ACTIVATE, WA_INACTIVE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dismissed_ = 0;
    ASSERT_TRUE(Driver::Click(ById("OPEN")));
    ASSERT_TRUE(WindowOf("MENU"));
    c.close(frame_, page_, WindowOf("MENU"));
    EXPECT_FALSE(AnyPopupWindow());
    EXPECT_EQ(dismissed_, 1);
    EXPECT_FALSE(ById("MENU").get_state(STATE_POPUP));
  }
  EXPECT_TRUE(chosen_.empty());
}

TEST(HtmlEnginePopupPlacement, BelowOrBesideTheAnchorFlippedOrMovedToStayOnTheScreen) {
  const RECT area{0, 0, 800, 600};
  const SIZE size{100, 80};
  struct Case {
    const char* what;
    RECT anchor;
    bool beside;
    RECT expected;
  };
  const Case cases[] = {
      {"below", {10, 10, 70, 30}, false, {10, 30, 110, 110}},
      {"above where there is no room below", {10, 550, 70, 570}, false, {10, 470, 110, 550}},
      {"moved left at the right edge", {750, 10, 790, 30}, false, {700, 30, 800, 110}},
      {"beside", {10, 10, 110, 30}, true, {110, 10, 210, 90}},
      {"on the left where there is no room on the right", {650, 10, 750, 30}, true, {550, 10, 650, 90}},
      {"moved up at the bottom", {10, 560, 110, 580}, true, {110, 520, 210, 600}},
  };
  for (const Case& c : cases) {
    const RECT placed = Platform::Html::PlacePopup(c.anchor, size, c.beside, area);
    EXPECT_EQ(std::vector<LONG>({placed.left, placed.top, placed.right, placed.bottom}),
              std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.what;
  }
}

}  // namespace
