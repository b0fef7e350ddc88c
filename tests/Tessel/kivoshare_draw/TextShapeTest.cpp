#include <cstring>

#include "PageFixture.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Edit.h"
#include "Tessel/kivoshare_draw/TextShape.h"

using namespace DRAW_SHAPE;
using ShapeTest::Canvas;

namespace {

class TextShape : public ShapeTest::PageTest {
 protected:
  int HeightWith(const std::wstring& text) {
    CTextShape box(window_, &page_, 0);
    Drag(box, {50, 50}, {250, 60});
    box.set_text(text);
    Canvas canvas;
    box.draw(canvas.dc(), 0, 0);
    const RECT r = Rect(box);
    return r.bottom - r.top;
  }
};

TEST_F(TextShape, AClickOrATinyDragGivesABoxOfTwoHundredByTwentyFive) {
  for (POINT to : {POINT{100, 100}, POINT{104, 100}, POINT{100, 104}, POINT{96, 96}}) {
    CTextShape box(window_, &page_, 0);
    Drag(box, {100, 100}, to);
    const POINT s = Start(box), e = End(box);
    EXPECT_EQ(e.x - s.x, 200) << to.x << "," << to.y;
    EXPECT_EQ(e.y - s.y, 25) << to.x << "," << to.y;
    EXPECT_TRUE(box.is_valid());
  }
  CTextShape larger(window_, &page_, 0);
  Drag(larger, {100, 100}, {160, 140});
  EXPECT_EQ(End(larger).x, 160);
}

TEST_F(TextShape, ATrailingLineFeedMakesTheBoxOneLineTaller) {
  const int one = HeightWith(L"abc");
  const int two = HeightWith(L"abc\n");
  const int three = HeightWith(L"abc\n\n");
  EXPECT_GT(one, 10);
  EXPECT_NEAR(two, 2 * one, 3);
  EXPECT_NEAR(three, 3 * one, 4);
  EXPECT_NEAR(HeightWith(L"abc\ndef"), two, 1);
}

TEST_F(TextShape, TheTextIsPaintedBeneathTheEditorOnlyOnceCommitted) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {50, 50}, {250, 80});
  box.set_text(L"MMMM");
  box.set_selected(true);
  Canvas first;
  box.draw(first.dc(), 0, 0);
  ASSERT_NE(box.editor_window(), nullptr);
  EXPECT_TRUE(IsWindowVisible(box.editor_window()));
  EXPECT_FALSE(box.committed());
  EXPECT_EQ(first.InkedIn(50, 50, 250, 80), 0);
  // The editor was made empty: what it holds becomes the text.
  for (wchar_t c : std::wstring(L"WW")) SendMessageW(box.editor_window(), WM_CHAR, c, 0);
  box.set_selected(false);
  Canvas second;
  box.draw(second.dc(), 0, 0);
  EXPECT_FALSE(IsWindowVisible(box.editor_window()));
  EXPECT_TRUE(box.committed());
  EXPECT_EQ(box.text(), L"WW");
  EXPECT_GT(second.InkedIn(50, 50, 250, 80), 20);
  box.set_selected(true);
  Canvas third;
  box.draw(third.dc(), 0, 0);
  EXPECT_GT(third.InkedIn(50, 50, 250, 80), 20);
}

TEST_F(TextShape, AnEmptiedEditorEmptiesTheBoxAndAnEmptyBoxPaintsNoBackground) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {50, 50}, {250, 80});
  box.set_text(L"note");
  box.set_filled(true);
  box.set_fill_color(RGB(255, 255, 0));
  Canvas filled;
  box.draw(filled.dc(), 0, 0);
  EXPECT_EQ(filled.At(240, 52), RGB(255, 255, 0));
  box.set_selected(true);
  Canvas editing;
  box.draw(editing.dc(), 0, 0);
  SetWindowTextW(box.editor_window(), L"");
  box.set_selected(false);
  Canvas empty;
  box.draw(empty.dc(), 0, 0);
  EXPECT_EQ(box.text(), L"");
  EXPECT_EQ(empty.InkedIn(0, 0, 400, 300), 0);
}

TEST_F(TextShape, PasteAppendsTheClipboardTextAfterTheLastCharacter) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {50, 50}, {250, 80});
  box.set_selected(true);
  Canvas canvas;
  box.draw(canvas.dc(), 0, 0);
  HWND editor = box.editor_window();
  for (wchar_t c : std::wstring(L"abc")) SendMessageW(editor, WM_CHAR, c, 0);
  SendMessageW(editor, EM_SETSEL, 0, 1);
  const wchar_t pasted[] = L"XY";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  std::memcpy(GlobalLock(block), pasted, sizeof pasted);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  SendMessageW(editor, WM_PASTE, 0, 0);
  RECT r{};
  std::wstring text;
  EXPECT_TRUE(box.get_text(&r, &text, 0));
  EXPECT_EQ(text, L"abcXY");
  // An empty clipboard appends nothing.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  SendMessageW(editor, WM_PASTE, 0, 0);
  box.get_text(&r, &text, 0);
  EXPECT_EQ(text, L"abcXY");
}

TEST_F(TextShape, KeysOnlyRefitTheEditorsHeightToItsLines) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {50, 50}, {250, 80});
  box.set_selected(true);
  Canvas canvas;
  box.draw(canvas.dc(), 0, 0);
  HWND editor = box.editor_window();
  SetWindowTextW(editor, L"one\r\ntwo\r\nthree");
  RECT before{};
  GetWindowRect(editor, &before);
  SendMessageW(editor, WM_KEYDOWN, VK_LEFT, 0);
  RECT after{};
  GetWindowRect(editor, &after);
  EXPECT_GT(after.bottom - after.top, 3 * 15);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(TextShape, AnchoringPlacesTheBoxAtTheCorner) {
  struct Case {
    int corner;
    RECT expected;
  } cases[] = {{1, {100, 100, 120, 120}}, {2, {80, 100, 100, 120}}, {3, {80, 80, 100, 100}},
               {4, {100, 80, 120, 100}},  {0, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    CTextShape label(window_, &page_, 0);
    label.set_anchor(c.corner, 20, 20);
    label.place_at(100, 100);
    const POINT s = Start(label), e = End(label);
    EXPECT_EQ((RECT{s.x, s.y, e.x, e.y}.left), c.expected.left) << c.corner;
    EXPECT_EQ(s.y, c.expected.top) << c.corner;
    EXPECT_EQ(e.x, c.expected.right) << c.corner;
    EXPECT_EQ(e.y, c.expected.bottom) << c.corner;
  }
}

TEST_F(TextShape, HandlesSizeTheWidthAtTheEdgesAndMoveInside) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {100, 100}, {300, 140});
  struct Case {
    POINT at;
    int result, handle, cursor;
  } cases[] = {{{101, 120}, 2, 8, kCursorSizeWE}, {{299, 120}, 2, 4, kCursorSizeWE},
               {{200, 97}, 1, 0, kCursorSizeAll}, {{200, 150}, 0, 0, 0}};
  for (const Case& c : cases) {
    int cursor = 0, handle = -1;
    EXPECT_EQ(box.hit_handle(c.at, &cursor, &handle, nullptr), c.result) << c.at.x << "," << c.at.y;
    EXPECT_EQ(handle, c.handle);
    EXPECT_EQ(cursor, c.cursor);
  }
  EXPECT_TRUE(box.hit_test({200, 120}, 0, 0));
  EXPECT_FALSE(box.hit_test({200, 141}, 0, 0));
}

TEST_F(TextShape, SnapshotsAlignTheTextInTheBox) {
  auto leftmost = [&](int h_align) {
    CTextShape box(window_, &page_, 0);
    Drag(box, {10, 10}, {190, 60});
    box.set_text(L"ii");
    box.set_align(h_align, 0);
    Gdiplus::Bitmap picture(200, 100);
    Gdiplus::Graphics g(&picture);
    box.draw_to(g, 0, 0, 200, 100);
    for (int x = 0; x < 200; ++x) {
      for (int y = 0; y < 100; ++y) {
        if (ShapeTest::Painted(picture, x, y)) return x;
      }
    }
    return -1;
  };
  const int left = leftmost(0), centre = leftmost(1), right = leftmost(2);
  EXPECT_GE(left, 10);
  EXPECT_LT(left, 20);
  EXPECT_GT(centre, 80);
  EXPECT_LT(centre, 110);
  EXPECT_GT(right, 160);
}

}  // namespace
