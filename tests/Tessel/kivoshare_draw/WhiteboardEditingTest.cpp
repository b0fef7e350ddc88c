#include "BoardFixture.h"
#include "Platform/user/InputState.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/TextShape.h"

namespace BoardTest {
namespace {

class WhiteboardEditing : public BoardTestBase {
 protected:
  static RECT Rect(const CWhiteboardPage::ShapePtr& shape) {
    RECT r{};
    shape->get_rect(&r);
    return r;
  }
  // A 100 × 60 and a 100 × 100 rectangle side by side, their tops at `top`.
  static void DrawTwoRectangles(Board& board, int top) {
    board.draw().Select(19);
    Drag(board, {100, top}, {200, top + 60});
    Drag(board, {300, top}, {400, top + 100});
  }
  // A band from 10 pixels outside round both, which boxes them.
  static void BoxBoth(Board& board, int top) {
    board.draw().Select(36);
    Drag(board, {90, top - 10}, {410, top + 110});
  }
};

// The viewer made the mask (its creator), so the mask answers its double click.
TEST_F(WhiteboardEditing, AViewersDragsChangeNothingButItsDoubleClickOnItsMaskIsHeard) {
  Board& presenter = Presenter();
  presenter.draw().Select(33);
  Drag(presenter, {100, 100}, {300, 250});
  Pump();
  ASSERT_EQ(presenter.page().Shapes().size(), 1u);

  Board viewer(7, 3);
  Pump();
  std::string text = presenter.handler.actions.back();
  text.replace(text.find("creator=\"7\""), 11, "creator=\"3\"");
  viewer.draw().ParsePageInfo(text.c_str());
  Pump();
  viewer.draw().Select(19);
  Drag(viewer, {400, 300}, {500, 400});
  EXPECT_EQ(viewer.page().Shapes().size(), 1u);
  viewer.handler.changes.clear();
  Mouse(viewer, WM_LBUTTONDBLCLK, {200, 170});
  Pump();
  ASSERT_EQ(viewer.handler.changes.size(), 1u);
  EXPECT_FALSE(viewer.handler.changes[0].whole);
  EXPECT_TRUE(viewer.handler.actions.empty());
}

TEST_F(WhiteboardEditing, TheKeyFlagsOfADrawingPressFollowTheInputSource) {
  const struct {
    bool pen;
    WPARAM keys;
    bool drawn;
  } cases[] = {
      {false, MK_LBUTTON, true},
      {false, MK_LBUTTON | MK_SHIFT, false},
      {false, MK_LBUTTON | MK_CONTROL, false},
      {true, MK_LBUTTON, false},
      {true, MK_LBUTTON | MK_CONTROL, true},
  };
  for (const auto& c : cases) {
    Board& board = FreshPresenter();
    board.draw().SetPen(c.pen, 0, 2);
    board.draw().Select(19);
    Drag(board, {100, 100}, {200, 200}, c.keys);
    EXPECT_EQ(board.page().Shapes().size(), c.drawn ? 1u : 0u) << c.pen << " " << c.keys;
  }
}

TEST_F(WhiteboardEditing, ALineBetweenTwoVerticesOfAFigureBecomesItsSegment) {
  Board& board = Presenter();
  board.draw().AppendMathShape(1);
  // A figure is drawn under the cross, and the arrow comes back when it is placed.
  Mouse(board, WM_LBUTTONDOWN, {100, 100});
  EXPECT_EQ(Platform::SystemCursorId(GetCursor()), 32515);
  Mouse(board, WM_MOUSEMOVE, {300, 250});
  Mouse(board, WM_LBUTTONUP, {300, 250}, 0);
  EXPECT_EQ(Platform::SystemCursorId(GetCursor()), 32512);
  Pump();
  ASSERT_EQ(board.page().Shapes().size(), 1u);
  EXPECT_EQ(board.handler.tool_resets, 1);
  board.draw().Select(17);
  Drag(board, {132, 128}, {268, 222});
  Pump();
  EXPECT_EQ(board.page().Shapes().size(), 1u);
  // Beside it a line stays a line.
  Drag(board, {500, 400}, {600, 450});
  EXPECT_EQ(board.page().Shapes().size(), 2u);
}

TEST_F(WhiteboardEditing, ATextBoxLeftEmptyGoesAtTheNextPress) {
  Board& board = Presenter();
  board.draw().AppendText();
  Drag(board, {100, 100}, {300, 160});
  ASSERT_EQ(board.page().Shapes().size(), 1u);
  Mouse(board, WM_LBUTTONDOWN, {500, 400});
  Mouse(board, WM_LBUTTONUP, {500, 400}, 0);
  EXPECT_EQ(board.page().Shapes().size(), 0u);
}

TEST_F(WhiteboardEditing, ABandRoundOneShapeSelectsItAndRoundTwoMakesABox) {
  Board& board = Presenter();
  DrawTwoRectangles(board, 100);
  board.draw().Select(36);
  Drag(board, {90, 90}, {210, 170});
  auto shapes = board.page().Shapes();
  EXPECT_TRUE(shapes[0]->is_selected());
  EXPECT_FALSE(shapes[1]->is_selected());
  EXPECT_FALSE(board.page().SelectionBoxActive());

  Drag(board, {90, 90}, {410, 210});
  ASSERT_TRUE(board.page().SelectionBoxActive());
  RECT all = Rect(shapes[0]);
  const RECT second = Rect(shapes[1]);
  RECT u{};
  shapes[0]->get_update_rect(&u);
  RECT v{};
  shapes[1]->get_update_rect(&v);
  all = RECT{std::min(u.left, v.left), std::min(u.top, v.top), std::max(u.right, v.right), std::max(u.bottom, v.bottom)};
  const RECT& box = board.page().SelectionBox();
  EXPECT_EQ(box.left, all.left - 10);
  EXPECT_EQ(box.top, all.top - 10);
  EXPECT_EQ(box.right, all.right + 10);
  EXPECT_EQ(box.bottom, all.bottom + 10);
  EXPECT_GT(second.right, 0);
}

TEST_F(WhiteboardEditing, DraggingTheRotationHandleAQuarterTurnTurnsTheBoxBy90) {
  Board& board = Presenter();
  DrawTwoRectangles(board, 200);
  BoxBoth(board, 200);
  ASSERT_TRUE(board.page().SelectionBoxActive());
  const RECT box = board.page().SelectionBox();
  const POINT c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // The handle sits above the box's centre; the drag goes round to the right of it.
  const POINT handle{(box.left + box.right - 7) / 2 + 3, box.top - 21};
  const int radius = c.y - handle.y;
  board.handler.actions.clear();
  Mouse(board, WM_LBUTTONDOWN, handle);
  EXPECT_EQ(Platform::SystemCursorId(GetCursor()), 32649);
  Mouse(board, WM_MOUSEMOVE, {c.x + radius, c.y});
  Mouse(board, WM_LBUTTONUP, {c.x + radius, c.y}, 0);
  EXPECT_EQ(board.page().SelectionBoxAngle(), 90);
  // Both turned shapes were published.
  EXPECT_EQ(board.handler.actions.size(), 2u);
  // Turned, the box shows no resize handles: its top-left corner keeps the page's colour.
  auto picture = Snapshot(board);
  EXPECT_NE(At(*picture, box.left + 3, box.top + 3), RGB(0xF2, 0x4B, 0x1C));
}

TEST_F(WhiteboardEditing, APressOnTheOriginDragsTheOriginNotAShape) {
  Board& board = Presenter();
  board.draw().Select(19);
  Drag(board, {380, 280}, {420, 320});
  board.draw().SetXAxis(true);
  board.draw().SetYAxis(true);
  board.draw().Select(36);
  const RECT before = Rect(board.page().Shapes()[0]);
  Drag(board, {402, 298}, {482, 358});
  // Each step takes the origin's pixel truncated from its fractions.
  EXPECT_NEAR(board.page().OriginX() * 800, 480, 2);
  EXPECT_NEAR(board.page().OriginY() * 600, 360, 2);
  const RECT after = Rect(board.page().Shapes()[0]);
  EXPECT_EQ(after.left, before.left);
  EXPECT_FALSE(board.page().Shapes()[0]->is_selected());
}

TEST_F(WhiteboardEditing, TheKeysDeleteUndoAndSelectAll) {
  Board& board = Presenter();
  DrawTwoRectangles(board, 100);
  Platform::SetKeyHeld(VK_CONTROL, true);
  SendMessageW(board.window(), WM_KEYDOWN, 'A', 0);
  Platform::SetKeyHeld(VK_CONTROL, false);
  EXPECT_TRUE(board.page().Shapes()[1]->is_selected());
  SendMessageW(board.window(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_TRUE(board.page().Shapes().empty());
  Drag(board, {100, 100}, {200, 160});
  // Z without Ctrl is no undo.
  SendMessageW(board.window(), WM_KEYDOWN, 'Z', 0);
  EXPECT_EQ(board.page().Shapes().size(), 1u);
  Platform::SetKeyHeld(VK_CONTROL, true);
  SendMessageW(board.window(), WM_KEYDOWN, 'Z', 0);
  Platform::SetKeyHeld(VK_CONTROL, false);
  EXPECT_TRUE(board.page().Shapes().empty());
}

TEST_F(WhiteboardEditing, TheBoxMovesAndResizesItsShapesAndPublishesThem) {
  Board& board = Presenter();
  DrawTwoRectangles(board, 100);
  BoxBoth(board, 100);
  ASSERT_TRUE(board.page().SelectionBoxActive());
  const RECT box = board.page().SelectionBox();
  const RECT first = Rect(board.page().Shapes()[0]);
  board.handler.actions.clear();
  // A press inside the box away from its handles moves everything in it.
  Drag(board, {250, 150}, {290, 170});
  EXPECT_EQ(board.page().SelectionBox().left, box.left + 40);
  EXPECT_EQ(board.page().SelectionBox().top, box.top + 20);
  EXPECT_NEAR(Rect(board.page().Shapes()[0]).left, first.left + 40, 1);
  EXPECT_NEAR(Rect(board.page().Shapes()[1]).top, Rect(board.page().Shapes()[0]).top, 1);
  EXPECT_EQ(board.handler.actions.size(), 2u);

  // Handle 5, the bottom-right corner, widens the box and the shapes with it.
  const RECT moved = board.page().SelectionBox();
  const POINT corner{moved.right - 4, moved.bottom - 4};
  Drag(board, corner, {corner.x + 100, corner.y});
  EXPECT_EQ(board.page().SelectionBox().right, moved.right + 100);
  EXPECT_GT(Rect(board.page().Shapes()[1]).right, Rect(board.page().Shapes()[1]).left + 120);
  // A press outside the box ends it.
  Mouse(board, WM_LBUTTONDOWN, {700, 500});
  Mouse(board, WM_LBUTTONUP, {700, 500}, 0);
  EXPECT_FALSE(board.page().SelectionBoxActive());
}

TEST_F(WhiteboardEditing, AFiguresLabelIsEditedInTheLabelEditor) {
  Board& board = Presenter();
  board.draw().AppendMathShape(1);
  Drag(board, {100, 100}, {300, 250});
  board.draw().Select(36);
  Drag(board, {50, 50}, {350, 300});
  auto* figure = dynamic_cast<DRAW_SHAPE::CMathShape*>(board.page().Shapes()[0].get());
  ASSERT_NE(figure, nullptr);
  ASSERT_TRUE(figure->is_selected());
  DRAW_SHAPE::CTextShape* label = nullptr;
  for (const auto& part : figure->parts()) {
    auto* text = dynamic_cast<DRAW_SHAPE::CTextShape*>(part.get());
    if (text && text->text() == L"A") label = text;
  }
  ASSERT_NE(label, nullptr);
  RECT r{};
  label->get_rect(&r);
  const POINT on{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Mouse(board, WM_LBUTTONDOWN, on);
  Mouse(board, WM_LBUTTONUP, on, 0);
  const HWND editor = board.page().LabelEditor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(IsWindowVisible(editor));
  wchar_t shown[16] = {};
  GetWindowTextW(editor, shown, 16);
  EXPECT_EQ(std::wstring(shown), L"A");

  SetWindowTextW(editor, L"P");
  board.handler.actions.clear();
  Mouse(board, WM_LBUTTONDOWN, {600, 500});
  Mouse(board, WM_LBUTTONUP, {600, 500}, 0);
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_EQ(label->text(), L"P");
  EXPECT_EQ(board.handler.actions.size(), 1u);
}

}  // namespace
}  // namespace BoardTest
