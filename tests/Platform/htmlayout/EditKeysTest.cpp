// The clipboard keys of edits and text areas, and the caret's blink on the window's timers.
#include <gtest/gtest.h>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/EditClipboard.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const char kPage[] = R"HTML(<html><body>
<input type="text" id="LINE" value="hello world">
<input type="password" id="PWD" value="secret">
<input type="text" id="LOCKED" value="read only" readonly>
<textarea id="AREA">first</textarea>
</body></html>)HTML";

class EditKeys : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
  }
  void TearDown() override { DestroyWindow(window_); }

  element Focused(const char* id, UINT anchor, UINT caret) {
    element edit = element::root_element(window_).find_first("[id='%s']", id);
    EXPECT_TRUE(Driver::Click(edit));
    TEXT_EDIT_SELECTION_PARAMS params{};
    params.methodID = TEXT_EDIT_SET_SELECTION;
    params.selection_start = anchor;
    params.selection_end = caret;
    EXPECT_TRUE(edit.call_behavior_method(&params));
    return edit;
  }
  // As the window gets them: the modifier's own key messages around the key.
  void Keys(UINT modifier, UINT key) {
    SendMessageW(window_, WM_KEYDOWN, modifier, 0);
    SendMessageW(window_, WM_KEYDOWN, key, 0);
    SendMessageW(window_, WM_KEYUP, key, 0);
    SendMessageW(window_, WM_KEYUP, modifier, 0);
  }
  std::wstring Clipboard() const { return Platform::Html::ClipboardText(window_); }
  void SetClipboard(const std::wstring& text) { Platform::Html::SetClipboardText(window_, text); }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  HWND window_ = nullptr;
};

TEST_F(EditKeys, CopyCutAndPasteWithEitherKeys) {
  const struct {
    const char* what;
    const char* id;
    UINT from, to;
    UINT modifier, key;
    const wchar_t* before;  // the clipboard's text first
    const wchar_t* text;    // the edit's text after
    const wchar_t* after;   // the clipboard's text after
  } cases[] = {
      {"ctrl+c copies", "LINE", 0, 5, VK_CONTROL, 'C', L"x", L"hello world", L"hello"},
      {"ctrl+insert copies", "LINE", 6, 11, VK_CONTROL, VK_INSERT, L"x", L"hello world", L"world"},
      {"ctrl+x cuts", "LINE", 0, 6, VK_CONTROL, 'X', L"x", L"world", L"hello "},
      {"shift+delete cuts", "LINE", 5, 11, VK_SHIFT, VK_DELETE, L"x", L"hello", L" world"},
      {"ctrl+v pastes over the selection", "LINE", 0, 5, VK_CONTROL, 'V', L"bye", L"bye world", L"bye"},
      {"shift+insert pastes at the caret", "LINE", 11, 11, VK_SHIFT, VK_INSERT, L"!", L"hello world!", L"!"},
      {"a line takes the first line", "LINE", 11, 11, VK_CONTROL, 'V', L" a\r\nb", L"hello world a", L" a\r\nb"},
      {"a text area takes every line", "AREA", 5, 5, VK_CONTROL, 'V', L"\r\nb\nc", L"first\nb\nc", L"\r\nb\nc"},
      {"nothing selected copies nothing", "LINE", 3, 3, VK_CONTROL, 'C', L"kept", L"hello world", L"kept"},
      {"a password is never copied", "PWD", 0, 6, VK_CONTROL, 'C', L"kept", L"secret", L"kept"},
      {"nor cut", "PWD", 0, 6, VK_CONTROL, 'X', L"kept", L"secret", L"kept"},
      {"nor cut with shift+delete", "PWD", 0, 6, VK_SHIFT, VK_DELETE, L"kept", L"secret", L"kept"},
      {"but takes a paste", "PWD", 6, 6, VK_CONTROL, 'V', L"2", L"secret2", L"2"},
      {"read only copies", "LOCKED", 0, 4, VK_CONTROL, 'C', L"x", L"read only", L"read"},
      {"read only does not cut", "LOCKED", 0, 4, VK_CONTROL, 'X', L"x", L"read only", L"read"},
      {"read only takes no paste", "LOCKED", 0, 4, VK_CONTROL, 'V', L"x", L"read only", L"x"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
    SetClipboard(c.before);
    element edit = Focused(c.id, c.from, c.to);
    Keys(c.modifier, c.key);
    EXPECT_EQ(edit.get_value().to_string(), c.text) << c.what;
    EXPECT_EQ(Clipboard(), c.after) << c.what;
  }
}

TEST_F(EditKeys, TheCaretBlinksOnTheClockAndStaysWhileTyping) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Focused("LINE", 0, 0);
  Platform::Html::Engine* engine = Platform::Html::EngineOf(window_);
  ASSERT_TRUE(engine);
  EXPECT_TRUE(engine->caretShown);
  const bool phases[] = {false, true, false, true};
  for (bool shown : phases) {
    clock.Advance(530);
    Pump();
    EXPECT_EQ(engine->caretShown, shown);
  }
  clock.Advance(530);
  Pump();
  ASSERT_FALSE(engine->caretShown);
  SendMessageW(window_, WM_CHAR, L'x', 0);  // typing shows it at once
  EXPECT_TRUE(engine->caretShown);
  clock.Advance(400);
  Pump();
  SendMessageW(window_, WM_KEYDOWN, VK_LEFT, 0);
  clock.Advance(400);
  Pump();
  EXPECT_TRUE(engine->caretShown);  // 800 ms of typing, shown all along
  clock.Advance(200);
  Pump();
  EXPECT_FALSE(engine->caretShown);
}

}  // namespace
