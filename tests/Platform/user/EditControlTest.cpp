#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/gdi/Fonts.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Edit.h"
#include "Platform/user/Paint.h"
#include "TestWindow.h"

namespace {

const DWORD kMultiline = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;

class EditControl : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = UserTest::CreateTestWindow(UserTest::Default, nullptr, WS_OVERLAPPEDWINDOW);
    edit_ = CreateWindowExW(0, L"EDIT", L"", kMultiline, 0, 0, 200, 60, parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(edit_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }

  void Type(const std::wstring& keys) {
    for (wchar_t c : keys) SendMessageW(edit_, WM_CHAR, c, 0);
  }
  std::wstring Text() {
    wchar_t buffer[256] = {};
    SendMessageW(edit_, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  int Lines() { return static_cast<int>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0)); }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(EditControl, TypedCharactersBackspaceAndEnterEditTheText) {
  Type(L"ab\bc\rd");
  EXPECT_EQ(Text(), L"ac\r\nd");
  EXPECT_EQ(Lines(), 2);
  // A line break goes with one Backspace.
  Type(L"\b\b");
  EXPECT_EQ(Text(), L"ac");
  EXPECT_EQ(Lines(), 1);
}

TEST_F(EditControl, ASelectionIsReplacedByWhatIsTypedAndTheTextCanBeSet) {
  SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello world"));
  SendMessageW(edit_, EM_SETSEL, 0, 5);
  Type(L"J");
  EXPECT_EQ(Text(), L"J world");
  // -1 reaches the end: the caret goes after the last character.
  SendMessageW(edit_, EM_SETSEL, 7, -1);
  Type(L"!");
  EXPECT_EQ(Text(), L"J world!");
  DWORD from = 0, to = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 8u);
  EXPECT_EQ(to, 8u);
  EXPECT_TRUE(SendMessageW(edit_, EM_SCROLLCARET, 0, 0));
}

TEST_F(EditControl, LinesWrapAtTheBoxWidthAndASingleLineBoxKeepsOneLine) {
  SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"one two three four five six seven eight nine ten"));
  MoveWindow(edit_, 0, 0, 60, 60, FALSE);
  EXPECT_GT(Lines(), 3);
  HWND single = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent_, nullptr, nullptr, nullptr);
  for (wchar_t c : std::wstring(L"a\rb")) SendMessageW(single, WM_CHAR, c, 0);
  wchar_t buffer[16] = {};
  GetWindowTextW(single, buffer, 16);
  EXPECT_STREQ(buffer, L"ab");
}

TEST_F(EditControl, PasteInsertsTheClipboardTextAtTheCaret) {
  const wchar_t pasted[] = L"XY";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  std::memcpy(GlobalLock(block), pasted, sizeof pasted);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  Type(L"ab");
  SendMessageW(edit_, EM_SETSEL, 1, 1);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), L"aXYb");
}

TEST_F(EditControl, ItsTextIsPaintedInItsFont) {
  auto darkPixels = [&] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 60);
    cairo_t* cr = cairo_create(surface);
    Platform::PaintWindow(edit_, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    int dark = 0;
    for (int y = 2; y < 58; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                          y * cairo_image_surface_get_stride(surface));
      for (int x = 2; x < 198; ++x) dark += (row[x] & 0xFF) < 80 ? 1 : 0;
    }
    cairo_surface_destroy(surface);
    return dark;
  };
  EXPECT_EQ(darkPixels(), 0);
  HFONT small = CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
  HFONT large = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
  SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mm"));
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit_, WM_GETFONT, 0, 0)), small);
  const int inSmall = darkPixels();
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
  const int inLarge = darkPixels();
  EXPECT_GT(inSmall, 0);
  EXPECT_GT(inLarge, 2 * inSmall);
  DeleteObject(reinterpret_cast<HGDIOBJ>(small));
  DeleteObject(reinterpret_cast<HGDIOBJ>(large));
}

TEST_F(EditControl, TheClassCanBeSuperclassed) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(nullptr, L"EDIT", &info));
  EXPECT_NE(info.lpfnWndProc, nullptr);
  wchar_t name[16] = {};
  GetClassNameW(edit_, name, 16);
  EXPECT_EQ(std::wstring(name), L"Edit");
}

TEST(EditControlClipboard, CfTextReadsTheWideTextInTheAnsiCodePage) {
  const wchar_t wide[] = L"纸 A";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof wide);
  std::memcpy(GlobalLock(block), wide, sizeof wide);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "\xE7\xBA\xB8 A");
  GlobalUnlock(ansi);
  EmptyClipboard();
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

}  // namespace
