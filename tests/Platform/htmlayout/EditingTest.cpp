#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HtmlTestHost.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const char kPage[] = R"HTML(<html><head><style>
  #LIST { overflow: auto; height: 60px; width: 200px; }
  #LIST button { display: block; height: 20px; margin: 0; padding: 0; border: 0; }
  #LONG { width: 60px; }
</style></head><body>
<input type="text" id="NAME" value="hello world">
<input type="password" id="PWD" value="secret">
<textarea id="NOTE">ab
cd</textarea>
<input type="text" id="RO" value="fixed" readonly>
<input type="text" id="LONG" value="a rather long line of text that cannot fit in its edit box">
<div id="LIST"><button id="ROW_0">0</button><button id="ROW_1">1</button><button id="ROW_2">2</button><button
  id="ROW_3">3</button><button id="ROW_4">4</button><button id="ROW_5">5</button><button id="ROW_6">6</button><button
  id="ROW_7">7</button><button id="ROW_8">8</button><button id="ROW_9">9</button></div>
<button id="AFTER">after</button>
</body></html>)HTML";

struct Selection {
  UINT anchor, caret;
  bool operator==(const Selection& other) const { return anchor == other.anchor && caret == other.caret; }
};

std::ostream& operator<<(std::ostream& out, const Selection& s) { return out << "(" << s.anchor << ", " << s.caret << ")"; }

class HtmlEngineEditing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HTMLayoutLoadHtml(host_.window, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
  }

  element Edit(const char* id) {
    element edit = host_.ById(id);
    Driver::Click(edit);
    return edit;
  }

  static Selection SelectionOf(const element& edit) {
    TEXT_EDIT_SELECTION_PARAMS params{};
    params.methodID = TEXT_EDIT_GET_SELECTION;
    EXPECT_TRUE(edit.call_behavior_method(&params));
    return Selection{params.selection_start, params.selection_end};
  }

  static void Select(const element& edit, UINT anchor, UINT caret) {
    TEXT_EDIT_SELECTION_PARAMS params{};
    params.methodID = TEXT_EDIT_SET_SELECTION;
    params.selection_start = anchor;
    params.selection_end = caret;
    ASSERT_TRUE(edit.call_behavior_method(&params));
  }

  static RECT Caret(const element& edit) {
    TEXT_EDIT_CARET_POSITION_PARAMS params{};
    params.methodID = TEXT_EDIT_GET_CARET_POSITION;
    EXPECT_TRUE(edit.call_behavior_method(&params));
    return RECT{params.left, params.top, params.left + params.width, params.top + params.height};
  }

  static std::wstring SelectedText(const element& edit) {
    TEXT_EDIT_REPLACE_SELECTION_PARAMS params{};
    params.methodID = TEXT_EDIT_GET_SELECTION_TEXT;
    EXPECT_TRUE(edit.call_behavior_method(&params));
    return std::wstring(params.text, params.text_length);
  }

  void Mouse(UINT message, WPARAM keys, POINT at) { SendMessageW(host_.window, message, keys, MAKELPARAM(at.x, at.y)); }

  size_t Changes() const { return host_.EventsOf(EDIT_VALUE_CHANGED).size(); }

  HtmlTestHost host_;
};

struct Keys {
  UINT key;
  UINT alt;
};

TEST_F(HtmlEngineEditing, KeysMoveTheCaretAndShiftSelects) {
  const UINT kShift = SHIFT_KEY_PRESSED, kCtrl = CONTROL_KEY_PRESSED;
  struct Case {
    const char* what;
    Selection from;
    std::vector<Keys> keys;
    Selection wanted;
  };
  const std::vector<Case> cases = {
      {"left", {5, 5}, {{VK_LEFT, 0}}, {4, 4}},
      {"right at the end stays", {11, 11}, {{VK_RIGHT, 0}}, {11, 11}},
      {"left at the start stays", {0, 0}, {{VK_LEFT, 0}}, {0, 0}},
      {"shift+left twice", {5, 5}, {{VK_LEFT, kShift}, {VK_LEFT, kShift}}, {5, 3}},
      {"shift+left then shift+right", {5, 5}, {{VK_LEFT, kShift}, {VK_RIGHT, kShift}}, {5, 5}},
      {"home", {5, 5}, {{VK_HOME, 0}}, {0, 0}},
      {"end", {5, 5}, {{VK_END, 0}}, {11, 11}},
      {"shift+end", {5, 5}, {{VK_END, kShift}}, {5, 11}},
      {"shift+home", {5, 5}, {{VK_HOME, kShift}}, {5, 0}},
      {"ctrl+right goes past the word and its space", {0, 0}, {{VK_RIGHT, kCtrl}}, {6, 6}},
      {"ctrl+left goes to the word's start", {11, 11}, {{VK_LEFT, kCtrl}}, {6, 6}},
      {"ctrl+shift+left selects a word", {11, 11}, {{VK_LEFT, kCtrl | kShift}}, {11, 6}},
      {"left collapses a selection to its start", {2, 8}, {{VK_LEFT, 0}}, {2, 2}},
      {"right collapses a selection to its end", {8, 2}, {{VK_RIGHT, 0}}, {8, 8}},
      {"ctrl+a selects everything", {3, 3}, {{'A', kCtrl}}, {0, 11}},
      {"a without ctrl is no command", {3, 3}, {{'A', 0}}, {3, 3}},
  };
  element edit = Edit("NAME");
  for (const Case& c : cases) {
    Select(edit, c.from.anchor, c.from.caret);
    for (const Keys& k : c.keys) Driver::PressKey(edit, k.key, k.alt);
    EXPECT_EQ(SelectionOf(edit), c.wanted) << c.what;
  }
  EXPECT_EQ(edit.get_value().to_string(), L"hello world");
  EXPECT_EQ(Changes(), 0u) << "moving the caret changes no value";
}

TEST_F(HtmlEngineEditing, TypingReplacesTheSelectionAndErasingTakesItOrOneCharacter) {
  struct Case {
    const char* what;
    Selection from;
    Keys key;        // KEY_DOWN of this key, or KEY_CHAR when alt is ~0
    std::wstring text;
    UINT caret;
    size_t changes;
  };
  const UINT kChar = ~0u;
  const std::vector<Case> cases = {
      {"a character replaces the selection", {0, 5}, {L'J', kChar}, L"J world", 1, 1},
      {"a character goes in at the caret", {5, 5}, {L',', kChar}, L"hello, world", 6, 1},
      {"backspace takes the character before", {5, 5}, {VK_BACK, 0}, L"hell world", 4, 1},
      {"delete takes the character after", {5, 5}, {VK_DELETE, 0}, L"helloworld", 5, 1},
      {"delete takes the selection", {0, 11}, {VK_DELETE, 0}, L"", 0, 1},
      {"backspace takes a backwards selection", {8, 2}, {VK_BACK, 0}, L"herld", 2, 1},
      {"ctrl+backspace takes the word before", {6, 6}, {VK_BACK, CONTROL_KEY_PRESSED}, L"world", 0, 1},
      {"ctrl+delete takes the word after", {0, 0}, {VK_DELETE, CONTROL_KEY_PRESSED}, L"world", 0, 1},
      {"backspace at the start changes nothing", {0, 0}, {VK_BACK, 0}, L"hello world", 0, 0},
      {"delete at the end changes nothing", {11, 11}, {VK_DELETE, 0}, L"hello world", 11, 0},
      {"control characters are not typed", {3, 3}, {0x01, kChar}, L"hello world", 3, 0},
  };
  element edit = Edit("NAME");
  for (const Case& c : cases) {
    edit.set_value(json::value(L"hello world"));
    Select(edit, c.from.anchor, c.from.caret);
    const size_t before = Changes();
    if (c.key.alt == kChar) {
      SendMessageW(host_.window, WM_CHAR, c.key.key, 0);
    } else {
      Driver::PressKey(edit, c.key.key, c.key.alt);
    }
    EXPECT_EQ(edit.get_value().to_string(), c.text) << c.what;
    EXPECT_EQ(SelectionOf(edit), (Selection{c.caret, c.caret})) << c.what;
    EXPECT_EQ(Changes() - before, c.changes) << c.what;
  }
}

TEST_F(HtmlEngineEditing, WindowKeysCarryTheModifiersHeld) {
  element edit = Edit("NAME");
  Select(edit, 11, 11);
  SendMessageW(host_.window, WM_KEYDOWN, VK_SHIFT, 0);
  SendMessageW(host_.window, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(host_.window, WM_KEYUP, VK_SHIFT, 0);
  EXPECT_EQ(SelectionOf(edit), (Selection{11, 10}));
  SendMessageW(host_.window, WM_CHAR, L'D', 0);
  EXPECT_EQ(edit.get_value().to_string(), L"hello worlD");
  SendMessageW(host_.window, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SelectionOf(edit), (Selection{10, 10})) << "Shift was released";
  // Ctrl+A as the display delivers it: the key, then its control character, which types nothing.
  SendMessageW(host_.window, WM_KEYDOWN, VK_CONTROL, 0);
  SendMessageW(host_.window, WM_KEYDOWN, 'A', 0);
  SendMessageW(host_.window, WM_CHAR, 0x01, 0);
  SendMessageW(host_.window, WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 11}));
  EXPECT_EQ(edit.get_value().to_string(), L"hello worlD");
  // A mouse message without Ctrl clears a Ctrl whose release the window never saw.
  SendMessageW(host_.window, WM_KEYDOWN, VK_CONTROL, 0);
  Mouse(WM_MOUSEMOVE, 0, POINT{300, 470});
  SendMessageW(host_.window, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 0}));
}

TEST_F(HtmlEngineEditing, AClickPutsTheCaretAtTheCharacterAndADragSelects) {
  element edit = Edit("NAME");
  const RECT content = edit.get_location(ROOT_RELATIVE | CONTENT_BOX);
  Select(edit, 5, 5);
  const RECT fifth = Caret(edit);
  EXPECT_GT(fifth.left, content.left);
  EXPECT_LT(fifth.left, content.right);
  EXPECT_GE(fifth.top, content.top - 2);
  EXPECT_GT(fifth.bottom, fifth.top);
  const int middle = (content.top + content.bottom) / 2;

  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{content.left, middle});
  Mouse(WM_LBUTTONUP, 0, POINT{content.left, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 0}));
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{fifth.left + 1, middle});
  Mouse(WM_LBUTTONUP, 0, POINT{fifth.left + 1, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{5, 5})) << "a click lands between the characters nearest to it";

  // A drag selects, even past the edit's edge (the edit holds the mouse while selecting).
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{content.left, middle});
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{fifth.left + 1, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 5}));
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{content.right + 100, middle + 40});
  Mouse(WM_LBUTTONUP, 0, POINT{content.right + 100, middle + 40});
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 11}));
  EXPECT_EQ(SelectedText(edit), L"hello world");
  Mouse(WM_MOUSEMOVE, 0, POINT{content.left, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 11})) << "moving after the release selects no more";

  // Shift+click extends from the anchor; a double click selects the word.
  Select(edit, 5, 5);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, POINT{content.left, middle});
  Mouse(WM_LBUTTONUP, MK_SHIFT, POINT{content.left, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{5, 0}));
  Driver::DoubleClick(edit);
  EXPECT_EQ(SelectedText(edit), L"hello") << "the driver clicks at the edit's start";
  Select(edit, 8, 8);
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, POINT{Caret(edit).left, middle});
  EXPECT_EQ(SelectedText(edit), L"world");
}

// Takes every release of the main button on the element it is attached to.
struct ReleaseTaker : htmlayout::event_handler {
  ReleaseTaker() : event_handler(HANDLE_MOUSE) {}
  BOOL handle_mouse(HELEMENT, MOUSE_PARAMS& params) override { return (params.cmd & ~(SINKING | HANDLED)) == MOUSE_UP; }
};

TEST_F(HtmlEngineEditing, AReleaseAHandlerTookStillEndsTheSelecting) {
  element edit = Edit("NAME");
  ReleaseTaker taker;
  edit.attach_event_handler(&taker);
  const RECT content = edit.get_location(ROOT_RELATIVE | CONTENT_BOX);
  const int middle = (content.top + content.bottom) / 2;
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{content.left, middle});
  Mouse(WM_LBUTTONUP, 0, POINT{content.left, middle});
  Mouse(WM_MOUSEMOVE, 0, POINT{content.right + 50, middle});
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 0}));
  edit.detach_event_handler(&taker);
}

// A page in a child window of the page that holds the keyboard: a press on its edit gives the child
// the keyboard, so what is typed lands in that edit, not in the page that held it before.
TEST_F(HtmlEngineEditing, APressOnAChildPagesEditGivesThatPageTheKeyboard) {
  const char child[] = "<html><body><input type=\"text\" id=\"ASK\" value=\"\"></body></html>";
  HWND page = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_CHILD | WS_VISIBLE, 0, 200, 200, 60, host_.window,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(page);
  ASSERT_TRUE(HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(child), sizeof child - 1));
  SetFocus(host_.window);
  ASSERT_EQ(GetFocus(), host_.window);
  const element ask = element::root_element(page).find_first("#ASK");
  const RECT box = ask.get_location(ROOT_RELATIVE | CONTENT_BOX);
  const POINT at{box.left + 2, (box.top + box.bottom) / 2};
  SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(GetFocus(), page);
  SendMessageW(GetFocus(), WM_CHAR, 'Q', 0);
  EXPECT_EQ(ask.get_value().to_string(), L"Q");
  EXPECT_EQ(host_.ById("NAME").get_value().to_string(), L"hello world");
  DestroyWindow(page);
}

TEST_F(HtmlEngineEditing, APasswordNeverGivesItsTextAndAReadOnlyEditOnlySelects) {
  element password = Edit("PWD");
  Driver::PressKey(password, 'A', CONTROL_KEY_PRESSED);
  EXPECT_EQ(SelectionOf(password), (Selection{0, 6}));
  EXPECT_EQ(SelectedText(password), L"");
  EXPECT_EQ(password.get_value().to_string(), L"secret") << "the form still reads the value";

  element readOnly = Edit("RO");
  Driver::PressKey(readOnly, 'A', CONTROL_KEY_PRESSED);
  EXPECT_EQ(SelectedText(readOnly), L"fixed");
  SendMessageW(host_.window, WM_CHAR, L'x', 0);
  Driver::PressKey(readOnly, VK_BACK);
  Driver::PressKey(readOnly, VK_HOME);
  EXPECT_EQ(readOnly.get_value().to_string(), L"fixed");
  EXPECT_EQ(SelectionOf(readOnly), (Selection{0, 0}));
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(HtmlEngineEditing, ATextAreaMovesByLinesAndEnterStartsOne) {
  element note = Edit("NOTE");
  struct Case {
    const char* what;
    UINT from;
    UINT key;
    UINT wanted;
  };
  // "ab\ncd": a=0 b=1 newline=2 c=3 d=4, end 5.
  const std::vector<Case> cases = {
      {"up keeps the column", 4, VK_UP, 1},  {"down keeps the column", 1, VK_DOWN, 4},
      {"up on the first line", 1, VK_UP, 0}, {"down on the last line", 4, VK_DOWN, 5},
      {"home of the line", 4, VK_HOME, 3},   {"end of the line", 0, VK_END, 2},
  };
  for (const Case& c : cases) {
    Select(note, c.from, c.from);
    Driver::PressKey(note, c.key);
    EXPECT_EQ(SelectionOf(note), (Selection{c.wanted, c.wanted})) << c.what;
  }
  Select(note, 4, 4);
  Driver::PressKey(note, VK_END, CONTROL_KEY_PRESSED);
  EXPECT_EQ(SelectionOf(note), (Selection{5, 5}));
  SendMessageW(host_.window, WM_CHAR, L'\r', 0);
  SendMessageW(host_.window, WM_CHAR, L'e', 0);
  EXPECT_EQ(note.get_value().to_string(), L"ab\ncd\ne");
  const RECT third = Caret(note);
  Select(note, 1, 1);
  EXPECT_GT(third.top, Caret(note).top) << "the caret is drawn on the line it is on";
}

TEST_F(HtmlEngineEditing, ValuesSetByCodePutTheCaretAtTheEnd) {
  element edit = Edit("NAME");
  Select(edit, 2, 2);
  edit.set_value(json::value(L"hi"));
  EXPECT_EQ(SelectionOf(edit), (Selection{2, 2}));
  edit.set_value(json::value(L"a longer text"));
  EXPECT_EQ(SelectionOf(edit), (Selection{13, 13}));
  Driver::TypeText(edit, L"!");
  EXPECT_EQ(edit.get_value().to_string(), L"a longer text!");
}

TEST_F(HtmlEngineEditing, ALongLineScrollsToKeepTheCaretInSight) {
  element edit = Edit("LONG");
  POINT pos{};
  RECT view{};
  SIZE content{};
  ASSERT_TRUE(edit.get_scroll_info(pos, view, content)) << "an edit clips its text";
  EXPECT_GT(content.cx, view.right - view.left);
  Driver::PressKey(edit, VK_END);
  ASSERT_TRUE(edit.get_scroll_info(pos, view, content));
  EXPECT_GT(pos.x, 0);
  const RECT atEnd = Caret(edit);
  EXPECT_GE(atEnd.left, view.left);
  EXPECT_LE(atEnd.right, view.right);
  Driver::PressKey(edit, VK_HOME);
  ASSERT_TRUE(edit.get_scroll_info(pos, view, content));
  EXPECT_EQ(pos.x, 0);
  EXPECT_GE(Caret(edit).left, view.left);
}

class HtmlEngineScrolling : public HtmlEngineEditing {
 protected:
  POINT ScrollOf(const char* id) {
    POINT pos{-1, -1};
    RECT view{};
    SIZE content{};
    EXPECT_TRUE(host_.ById(id).get_scroll_info(pos, view, content));
    return pos;
  }

  void Wheel(POINT client, int notches) {
    ClientToScreen(host_.window, &client);
    SendMessageW(host_.window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * 120)), MAKELPARAM(client.x, client.y));
  }

  std::wstring ClickedAt(POINT at) {
    host_.events.clear();
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Mouse(WM_LBUTTONUP, 0, at);
    auto clicks = host_.EventsOf(BUTTON_CLICK);
    return clicks.empty() ? L"" : clicks.back().target;
  }
};

TEST_F(HtmlEngineScrolling, TheWheelScrollsAnOverflowingListWithinItsContent) {
  element list = host_.ById("LIST");
  POINT pos{};
  RECT view{};
  SIZE content{};
  ASSERT_TRUE(list.get_scroll_info(pos, view, content));
  EXPECT_EQ(pos.y, 0);
  EXPECT_EQ(view.bottom - view.top, 60);
  EXPECT_EQ(content.cy, 200);
  const POINT inside{view.left + 10, view.top + 5};
  EXPECT_EQ(ClickedAt(inside), L"ROW_0");

  Wheel(inside, -1);
  const LONG step = ScrollOf("LIST").y;
  EXPECT_GT(step, 0);
  EXPECT_EQ(host_.ById("ROW_0").get_location(ROOT_RELATIVE | BORDER_BOX).top, view.top - step) << "the content moved";
  EXPECT_EQ(ClickedAt(inside), L"ROW_" + std::to_wstring((step + 5) / 20)) << "hit-testing follows the scroll";

  Wheel(inside, -20);
  EXPECT_EQ(ScrollOf("LIST").y, 140) << "no further than the content's end";
  Wheel(inside, 20);
  EXPECT_EQ(ScrollOf("LIST").y, 0);
  Wheel(POINT{view.right + 50, view.top + 5}, -1);
  EXPECT_EQ(ScrollOf("LIST").y, 0) << "the wheel scrolls what is under the pointer";
}

TEST_F(HtmlEngineScrolling, ContentScrolledOutOfItsListCannotBeClicked) {
  const RECT after = host_.ById("AFTER").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT list = host_.ById("LIST").get_location(ROOT_RELATIVE | BORDER_BOX);
  ASSERT_GE(after.top, list.bottom);
  EXPECT_EQ(ClickedAt(POINT{after.left + 3, (after.top + after.bottom) / 2}), L"AFTER");
  host_.ById("LIST").set_scroll_pos(POINT{0, 100});
  EXPECT_EQ(ClickedAt(POINT{list.left + 3, list.top - 3}), L"") << "ROW_4 lies above the list now, hidden";
}

// Takes every scroll event of the element it is attached to.
struct ScrollKeeper : htmlayout::event_handler {
  ScrollKeeper() : event_handler(HANDLE_SCROLL) {}
  BOOL handle_scroll(HELEMENT, SCROLL_PARAMS& params) override {
    seen.push_back(params.cmd & ~(SINKING | HANDLED));
    return TRUE;
  }
  std::vector<UINT> seen;
};

TEST_F(HtmlEngineScrolling, AHandlerTakingTheScrollEventKeepsTheListInPlace) {
  element list = host_.ById("LIST");
  ScrollKeeper keeper;
  list.attach_event_handler(&keeper);
  const RECT box = list.get_location(ROOT_RELATIVE | BORDER_BOX);
  Wheel(POINT{box.left + 10, box.top + 10}, -1);
  EXPECT_EQ(ScrollOf("LIST").y, 0);
  EXPECT_EQ(keeper.seen, (std::vector<UINT>{SCROLL_STEP_PLUS, SCROLL_STEP_PLUS}));
  list.detach_event_handler(&keeper);
}

TEST_F(HtmlEngineScrolling, AnElementScrolledIntoViewShowsInItsList) {
  element list = host_.ById("LIST");
  POINT pos{};
  RECT view{};
  SIZE content{};
  host_.ById("ROW_9").scroll_to_view();
  ASSERT_TRUE(list.get_scroll_info(pos, view, content));
  EXPECT_EQ(pos.y, 140);
  EXPECT_EQ(host_.ById("ROW_9").get_location(ROOT_RELATIVE | BORDER_BOX).bottom, view.bottom);
  host_.ById("ROW_8").scroll_to_view();
  EXPECT_EQ(ScrollOf("LIST").y, 140) << "an element in view does not move";
  host_.ById("ROW_5").scroll_to_view(true);
  EXPECT_EQ(ScrollOf("LIST").y, 100);
  host_.ById("ROW_0").scroll_to_view();
  EXPECT_EQ(ScrollOf("LIST").y, 0);
  // A row appended later (a chat's new message) is scrolled to as well.
  element row = element::create("button", L"10");
  list.append(row);
  row.scroll_to_view();
  EXPECT_EQ(ScrollOf("LIST").y, 160);
  EXPECT_FALSE(host_.ById("AFTER").get_scroll_info(pos, view, content)) << "it does not clip its overflow";
}

// A host stores a value once the user is done with the edit, not on every key: the commit is one
// more EDIT_VALUE_CHANGED, marked HANDLED, and only when the text differs from the last commit.
TEST_F(HtmlEngineEditing, AChangedTextCommitsOnceOnEnterOrWhenTheFocusLeaves) {
  const auto commits = [this] {
    std::vector<std::wstring> out;
    for (const RecordedEvent& e : host_.EventsOf(EDIT_VALUE_CHANGED)) {
      if (e.cmd & HANDLED) out.push_back(e.target);
    }
    return out;
  };
  struct Case {
    const char* what;
    const char* edit;
    const wchar_t* typed;  // typed at the end of the text; empty for none
    bool enter;            // Enter after typing, else the focus moves to AFTER
    size_t commits;        // new commits of `edit`
  };
  const Case cases[] = {
      {"Enter after typing", "NAME", L"!", true, 1},
      {"Enter again without a change", "NAME", L"", true, 0},
      {"the focus leaving after typing", "NAME", L"?", false, 1},
      {"the focus coming and going", "NAME", L"", false, 0},
      {"Enter in a text area is a line break", "NOTE", L"x", true, 0},
      {"the focus leaving the text area", "NOTE", L"", false, 1},
  };
  for (const Case& c : cases) {
    const size_t before = commits().size();
    element edit = Edit(c.edit);
    if (*c.typed) Driver::TypeText(edit, c.typed);
    if (c.enter) {
      Driver::PressKey(edit, VK_RETURN);
    } else {
      Driver::Click(host_.ById("AFTER"));
    }
    const std::vector<std::wstring> now = commits();
    ASSERT_EQ(now.size() - before, c.commits) << c.what;
    if (c.commits) {
      EXPECT_EQ(now.back(), std::wstring(c.edit, c.edit + std::strlen(c.edit))) << c.what;
    }
  }
  // Typing itself raises only the plain change.
  const size_t before = commits().size();
  element name = Edit("NAME");
  Driver::TypeText(name, L"abc");
  EXPECT_EQ(commits().size(), before);
}

// A page can hold several forms of which one shows (the main window's login box): Enter in a
// one-line edit presses the first default button that is shown and enabled.
TEST_F(HtmlEngineEditing, EnterInALineEditPressesTheShownDefaultButton) {
  const char page[] = R"HTML(<html><body>
<div style="display: none"><button id="HIDDEN" role="default-button">hidden</button></div>
<button id="OFF" role="default-button" disabled>off</button>
<input type="text" id="NAME"><textarea id="NOTE"></textarea>
<button id="GO" role="default-button">go</button>
</body></html>)HTML";
  ASSERT_TRUE(HTMLayoutLoadHtml(host_.window, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
  const auto clicks = [this] {
    std::vector<std::wstring> out;
    for (const RecordedEvent& e : host_.EventsOf(BUTTON_CLICK)) out.push_back(e.target);
    return out;
  };
  const struct {
    const char* edit;
    std::vector<std::wstring> clicked;
  } cases[] = {{"NAME", {L"GO"}}, {"NOTE", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    const size_t before = clicks().size();
    Driver::PressKey(Edit(c.edit), VK_RETURN);
    const std::vector<std::wstring> all = clicks();
    EXPECT_EQ(std::vector<std::wstring>(all.begin() + static_cast<long>(before), all.end()), c.clicked);
  }
}

}  // namespace
