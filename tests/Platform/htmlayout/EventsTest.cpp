#include <gtest/gtest.h>

#include "HtmlTestHost.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

class HtmlEngineEvents : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.LoadPage(L"enginetest.htm")); }
  // Delivers what the page posted (posted events come through the window's queue).
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  HtmlTestHost host_;
};

// Records the phases one event passes through, window and elements.
struct PhaseRecorder : htmlayout::event_handler {
  explicit PhaseRecorder(std::vector<std::string>& log, std::string name)
      : event_handler(HANDLE_BEHAVIOR_EVENT | HANDLE_MOUSE), log_(log), name_(std::move(name)) {}
  BOOL handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& p) override {
    if ((p.cmd & ~(SINKING | HANDLED)) == BUTTON_CLICK) {
      log_.push_back(name_ + ((p.cmd & SINKING) ? " sinking" : " bubbling") + ((p.cmd & HANDLED) ? " handled" : ""));
    }
    return name_ == takes_;
  }
  BOOL handle_mouse(HELEMENT, MOUSE_PARAMS& p) override {
    return name_ == takes_ && (p.cmd & ~(SINKING | HANDLED)) == MOUSE_DOWN;
  }
  std::vector<std::string>& log_;
  std::string name_;
  std::string takes_;
};

TEST_F(HtmlEngineEvents, AButtonClickReachesTheViewWithTheButtonAsTarget) {
  ASSERT_TRUE(Driver::Click(host_.ById("BTN_SEND")));
  auto press = host_.EventsOf(BUTTON_PRESS);
  auto clicks = host_.EventsOf(BUTTON_CLICK);
  ASSERT_EQ(press.size(), 1u);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].target, L"BTN_SEND");
  EXPECT_EQ(clicks[0].cmd, static_cast<UINT>(BUTTON_CLICK));
  EXPECT_FALSE(host_.ById("BTN_SEND").get_state(STATE_PRESSED));
  EXPECT_TRUE(host_.ById("BTN_SEND").get_state(STATE_FOCUS));
  // A disabled button, and any element inside one, does nothing.
  host_.events.clear();
  EXPECT_FALSE(Driver::Click(host_.ById("BTN_OFF")));
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(HtmlEngineEvents, EventsSinkFromTheWindowAndBubbleBack) {
  std::vector<std::string> log;
  PhaseRecorder window(log, "window"), body(log, "body"), button(log, "button");
  window.attach_window(host_.window);
  element target = host_.ById("BTN_SEND");
  element bodyElement = host_.Root().find_first("body");
  bodyElement.attach_event_handler(&body);
  target.attach_event_handler(&button);
  Driver::Click(target);
  EXPECT_EQ(log, (std::vector<std::string>{"window sinking", "body sinking", "button sinking", "button bubbling",
                                           "body bubbling", "window bubbling"}));
  // A handler that takes the event lets the rest see it as handled; a press it takes is no click.
  log.clear();
  button.takes_ = "button";
  Driver::Click(target);
  EXPECT_TRUE(log.empty()) << "the button took the press, so no click followed";
  button.takes_.clear();
  body.takes_ = "body";
  host_.events.clear();
  target.send_event(BUTTON_CLICK, 0, target);
  EXPECT_EQ(log.back(), "window bubbling handled");
  window.detach_window(host_.window);
  bodyElement.detach_event_handler(&body);
  target.detach_event_handler(&button);
}

TEST_F(HtmlEngineEvents, ACommandElementSendsItsRecordOnPressAndRelease) {
  element home = host_.ById("CMD_HOME");
  ASSERT_TRUE(Driver::Click(home));
  ASSERT_EQ(host_.commands.size(), 1u);
  EXPECT_EQ(host_.commands[0].kind, static_cast<WPARAM>(HTMLCMD_COMMAND));
  EXPECT_EQ(host_.commands[0].id, L"CMD_HOME");
  EXPECT_EQ(host_.commands[0].window, host_.window);
  EXPECT_EQ(host_.commands[0].element, static_cast<HELEMENT>(home));
  EXPECT_FALSE(home.get_state(STATE_PRESSED));
  // A click on a child is inside the element; an element without id sends nothing.
  Driver::Click(host_.ById("CMD_INFO_TEXT"));
  ASSERT_EQ(host_.commands.size(), 2u);
  EXPECT_EQ(host_.commands[1].id, L"CMD_INFO");
  Driver::Click(host_.Root().find_first("div.cmd[id='']"));
  EXPECT_EQ(host_.commands.size(), 2u);
}

TEST_F(HtmlEngineEvents, ChoosingAnOptionUpdatesCaptionAndValueAndRaisesTheSelection) {
  element select = host_.ById("SELECT_USER");
  element popup = host_.ById("SELECT_USER_POPUP");
  ASSERT_TRUE(Driver::ChooseOption(host_.ById("OPT_3")));
  EXPECT_EQ(host_.ById("SELECT_USER_CAPTION").text(), L"Three");
  EXPECT_EQ(select.get_value().to_string(), L"Three");
  EXPECT_TRUE(host_.ById("OPT_3").get_state(STATE_CHECKED | STATE_CURRENT));
  EXPECT_FALSE(host_.ById("OPT_2").get_state(STATE_CHECKED));
  EXPECT_FALSE(popup.get_state(STATE_POPUP)) << "the dropdown closes on the choice";
  auto changes = host_.EventsOf(SELECT_SELECTION_CHANGED);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].target, L"SELECT_USER");
  EXPECT_EQ(changes[0].source, L"OPT_3");
  EXPECT_EQ(host_.EventsOf(POPUP_READY).size(), 1u) << "the driver opened the dropdown first";
}

TEST_F(HtmlEngineEvents, TreeRowsAreChosenOpenedAndActivated) {
  Driver::Click(host_.ById("ROW_102_NAME"));
  EXPECT_EQ(host_.ById("TREE").find_first("option:checked").attribute("id"), L"ROW_102");
  Driver::Click(host_.ById("CATA_2_CAPTION"));
  EXPECT_EQ(host_.ById("TREE").find_first("options:checked").attribute("id"), L"CATA_2");
  EXPECT_FALSE(host_.ById("TREE").find_first("option:checked").is_valid());
  EXPECT_TRUE(host_.ById("CATA_2").get_state(STATE_EXPANDED));
  ASSERT_EQ(host_.EventsOf(ELEMENT_EXPANDED).size(), 1u);
  Driver::DoubleClick(host_.ById("ROW_101"));
  auto activated = host_.EventsOf(SELECT_STATE_CHANGED);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0].source, L"ROW_101");
}

// Records the drops the window sees: the dragged element's id on the drop target's id.
struct DropRecorder : htmlayout::event_handler {
  DropRecorder() : event_handler(HANDLE_MOUSE) {}
  BOOL handle_mouse(HELEMENT, MOUSE_PARAMS& p) override {
    if ((p.cmd & ~HANDLED) == (MOUSE_UP | DRAGGING)) {
      drops.push_back(element(p.dragging).attribute("id") + L" on " + element(p.target).attribute("id"));
    }
    return FALSE;
  }
  std::vector<std::wstring> drops;
};

TEST_F(HtmlEngineEvents, APressMovedOffItsElementAndReleasedOnAnotherDropsIt) {
  DropRecorder recorder;
  recorder.attach_window(host_.window);
  auto at = [&](const char* id) {
    const RECT box = host_.ById(id).get_location(ROOT_RELATIVE | BORDER_BOX);
    return MAKELPARAM(box.left + 2, box.top + 2);
  };
  // A click that wobbles inside its element drops nothing.
  SendMessageW(host_.window, WM_LBUTTONDOWN, MK_LBUTTON, at("ROW_101_NAME"));
  SendMessageW(host_.window, WM_MOUSEMOVE, MK_LBUTTON, at("ROW_101_NAME"));
  SendMessageW(host_.window, WM_LBUTTONUP, 0, at("ROW_101_NAME"));
  EXPECT_TRUE(recorder.drops.empty());
  SendMessageW(host_.window, WM_LBUTTONDOWN, MK_LBUTTON, at("ROW_101_NAME"));
  SendMessageW(host_.window, WM_MOUSEMOVE, MK_LBUTTON, at("CATA_2_CAPTION"));
  SendMessageW(host_.window, WM_LBUTTONUP, 0, at("CATA_2_CAPTION"));
  EXPECT_TRUE(Driver::Drag(host_.ById("CATA_2_CAPTION"), host_.ById("ROW_102")));
  EXPECT_EQ(recorder.drops, (std::vector<std::wstring>{L"ROW_101_NAME on CATA_2_CAPTION", L"CATA_2_CAPTION on ROW_102"}));
  recorder.detach_window(host_.window);
}

TEST_F(HtmlEngineEvents, ATabClickShowsItsPanel) {
  ASSERT_TRUE(host_.ById("PANEL_1").get_state(STATE_EXPANDED));
  Driver::Click(host_.ById("TAB_2_TEXT"));
  EXPECT_TRUE(host_.ById("TAB_2").get_state(STATE_CURRENT));
  EXPECT_FALSE(host_.ById("TAB_1").get_state(STATE_CURRENT));
  EXPECT_TRUE(host_.ById("PANEL_2").get_state(STATE_EXPANDED));
  EXPECT_TRUE(host_.ById("PANEL_1").get_state(STATE_COLLAPSED));
  EXPECT_EQ(host_.ById("PANEL_2").attribute("selected"), L"true");
  EXPECT_EQ(host_.ById("PANEL_1").attribute("selected"), L"false");
  EXPECT_EQ(host_.ById("config").find_first("[name]:expanded").attribute("id"), L"PANEL_2");
  EXPECT_TRUE(host_.EventsOf(ELEMENT_EXPANDED).empty()) << "the tab events are posted";
  Pump();
  auto expanded = host_.EventsOf(ELEMENT_EXPANDED);
  auto collapsed = host_.EventsOf(ELEMENT_COLLAPSED);
  ASSERT_EQ(expanded.size(), 1u);
  ASSERT_EQ(collapsed.size(), 1u);
  EXPECT_EQ(expanded[0].source, L"TAB_2");
  EXPECT_EQ(collapsed[0].source, L"TAB_1");
  // A tab whose panel does not exist changes nothing.
  Driver::Click(host_.ById("TAB_3"));
  EXPECT_TRUE(host_.ById("TAB_2").get_state(STATE_CURRENT));
  EXPECT_FALSE(host_.ById("TAB_3").get_state(STATE_CURRENT));
}

TEST_F(HtmlEngineEvents, MenusPopUpOnRequestAndReportTheChosenItem) {
  element menu = host_.ById("MAIN_MENU_CONF");
  Driver::Click(host_.ById("BTN_MENU"));
  auto requests = host_.EventsOf(POPUP_REQUEST);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, L"MAIN_MENU_CONF");
  EXPECT_EQ(requests[0].source, L"BTN_MENU");
  EXPECT_TRUE(menu.get_state(STATE_POPUP));
  EXPECT_TRUE(host_.ById("BTN_MENU").get_state(STATE_OWNS_POPUP));
  EXPECT_FALSE(Driver::ChooseMenuItem(host_.ById("MENUITEM_RECENTCONF"))) << "disabled";
  EXPECT_TRUE(host_.EventsOf(MENU_ITEM_CLICK).empty());
  ASSERT_TRUE(Driver::ChooseMenuItem(host_.ById("MENUITEM_JOINCONF")));
  auto clicks = host_.EventsOf(MENU_ITEM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].source, L"MENUITEM_JOINCONF");
  EXPECT_EQ(clicks[0].target, L"BTN_MENU");
  EXPECT_FALSE(menu.get_state(STATE_POPUP));
  EXPECT_EQ(host_.EventsOf(POPUP_DISMISSED).size(), 1u);
}

TEST_F(HtmlEngineEvents, HyperlinksSinkThenBubble) {
  Driver::Click(host_.ById("LINK_HOME"));
  ASSERT_EQ(host_.EventsOf(HYPERLINK_CLICK).size(), 1u);
  struct Sinking : htmlayout::event_handler {
    Sinking() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
    BOOL handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& p) override {
      if (p.cmd == (HYPERLINK_CLICK | SINKING)) ++seen;
      return FALSE;
    }
    int seen = 0;
  } sinking;
  sinking.attach_window(host_.window);
  Driver::Click(host_.ById("LINK_HOME"));
  EXPECT_EQ(sinking.seen, 1);
  sinking.detach_window(host_.window);
}

TEST_F(HtmlEngineEvents, TypingChangesAnEditAndKeysReachTheFocus) {
  element edit = host_.ById("TEXT_NAME");
  ASSERT_TRUE(Driver::TypeText(edit, L"ie"));
  EXPECT_EQ(edit.get_value().to_string(), L"Annie");
  EXPECT_EQ(edit.attribute("value"), L"Ann") << "the markup keeps its initial value";
  auto changes = host_.EventsOf(EDIT_VALUE_CHANGED);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].target, L"TEXT_NAME");
  ASSERT_TRUE(Driver::PressKey(host_.window, VK_BACK));
  EXPECT_EQ(edit.get_value().to_string(), L"Anni");
  // Window keys go to the focused element too.
  SendMessageW(host_.window, WM_CHAR, L'!', 0);
  EXPECT_EQ(edit.get_value().to_string(), L"Anni!");
  // Enter and Space click a focused button; Escape closes an open menu.
  Driver::Click(host_.ById("BTN_SEND"));
  host_.events.clear();
  Driver::PressKey(host_.window, VK_RETURN);
  EXPECT_EQ(host_.EventsOf(BUTTON_CLICK).size(), 1u);
  Driver::Click(host_.ById("BTN_MENU"));
  Driver::PressKey(host_.ById("MENUITEM_JOINCONF"), VK_ESCAPE);
  EXPECT_FALSE(host_.ById("MAIN_MENU_CONF").get_state(STATE_POPUP));
}

TEST_F(HtmlEngineEvents, CheckBoxesAndRadioButtonsChangeOnClick) {
  Driver::Click(host_.ById("CB_SOUND"));
  EXPECT_TRUE(host_.ById("CB_SOUND").get_state(STATE_CHECKED));
  Driver::Click(host_.ById("RADIO_1"));
  EXPECT_TRUE(host_.ById("RADIO_1").get_state(STATE_CHECKED));
  EXPECT_FALSE(host_.ById("RADIO_0").get_state(STATE_CHECKED));
  EXPECT_EQ(host_.EventsOf(BUTTON_STATE_CHANGED).size(), 2u);
  Driver::Click(host_.ById("RADIO_1"));
  EXPECT_EQ(host_.EventsOf(BUTTON_STATE_CHANGED).size(), 2u) << "a checked radio button stays checked";
}

}  // namespace
