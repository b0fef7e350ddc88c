#include "PageFixture.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"

using namespace DRAW_SHAPE;

namespace {

class ShapeModel : public ShapeTest::PageTest {};

TEST_F(ShapeModel, AClickLeavesAnInvalidShapeAndADragAValidOne) {
  CRectShape click(window_, &page_, 0);
  Drag(click, {50, 50}, {50, 50});
  EXPECT_FALSE(click.is_valid());
  CRectShape dragged(window_, &page_, 0);
  Drag(dragged, {50, 50}, {80, 70});
  EXPECT_TRUE(dragged.is_valid());
  EXPECT_TRUE(dragged.finished());
  const RECT r = Rect(dragged);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.bottom, 70);
  // The press confined the cursor; the release freed it.
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_GT(clip.right - clip.left, 800);
}

TEST_F(ShapeModel, TwoShapesOfOneMillisecondGetDistinctIds) {
  CLineShape first(window_, &page_, 0);
  CLineShape second(window_, &page_, 0);
  EXPECT_EQ(first.id(), 5000u);
  EXPECT_NE(first.id(), second.id());
  clock_.Advance(100);
  CLineShape later(window_, &page_, 0);
  EXPECT_EQ(later.id(), 5100u);
}

TEST_F(ShapeModel, RotationKeepsTheSignOfItsRemainder) {
  CRectShape shape(window_, &page_, 0);
  shape.set_rotation(300);
  shape.rotate_by(200);
  EXPECT_EQ(shape.rotation(), 140);
  CRectShape other(window_, &page_, 0);
  other.rotate_by(-500);
  EXPECT_EQ(other.rotation(), -140);
}

TEST_F(ShapeModel, AHandleDragIsTurnedIntoTheShapesOwnFrame) {
  struct Case {
    int rotation, handle, dx, dy;
    RECT expected;  // start and end after the drag
  } cases[] = {
      {0, 4, 10, 0, {100, 100, 210, 200}},
      {90, 4, 0, 10, {100, 100, 210, 200}},   // the right edge follows dy
      {200, 4, -10, 0, {100, 100, 210, 200}},
      {270, 6, 10, 0, {100, 100, 200, 210}},  // (lx, ly) = (-dy, dx)
      {0, 1, -5, -5, {95, 95, 200, 200}},
      {361, 4, 10, 10, {100, 100, 200, 200}},  // no quadrant: nothing changes
      {0, 0, 10, 10, {100, 100, 200, 200}},
  };
  for (const Case& c : cases) {
    CRectShape shape(window_, &page_, 0);
    Drag(shape, {100, 100}, {200, 200});
    shape.set_rotation(c.rotation);
    shape.resize(c.handle, c.dx, c.dy);
    const POINT s = Start(shape), e = End(shape);
    EXPECT_EQ(s.x, c.expected.left) << c.rotation << "/" << c.handle;
    EXPECT_EQ(s.y, c.expected.top) << c.rotation << "/" << c.handle;
    EXPECT_EQ(e.x, c.expected.right) << c.rotation << "/" << c.handle;
    EXPECT_EQ(e.y, c.expected.bottom) << c.rotation << "/" << c.handle;
  }
}

TEST_F(ShapeModel, MovesOutsideThePageAreaAreIgnored) {
  page_.area = RECT{0, 0, 300, 300};
  CRectShape shape(window_, &page_, 0);
  shape.mouse_down({100, 100}, 0, 0);
  shape.mouse_move({150, 150}, 0, 0);
  shape.mouse_move({350, 150}, 0, 0);
  EXPECT_EQ(End(shape).x, 150);
  shape.mouse_up({150, 150}, 0, 0);
  EXPECT_TRUE(shape.is_valid());
}

TEST_F(ShapeModel, ScalingRoundsAboveOneHalfUpAndLeavesADegenerateAreaAlone) {
  CRectShape shape(window_, &page_, 0);
  Drag(shape, {1, 1}, {2, 2});
  shape.save_rect();
  // 1·2.5 = 2.5 stays 2; 2·1.3 = 2.6 becomes 3.
  shape.scale_saved_rect(RECT{0, 0, 10, 10}, RECT{0, 0, 25, 13});
  EXPECT_EQ(shape.saved_rect().left, 2);
  EXPECT_EQ(shape.saved_rect().bottom, 3);
  shape.scale_saved_rect(RECT{0, 0, 0, 10}, RECT{0, 0, 50, 50});
  EXPECT_EQ(shape.saved_rect().left, 2);
  // Only a selected shape takes the scaled rectangle.
  shape.scale_if_selected(RECT{0, 0, 10, 10}, RECT{0, 0, 100, 100});
  EXPECT_EQ(Start(shape).x, 1);
  shape.set_selected(true);
  shape.scale_if_selected(RECT{0, 0, 10, 10}, RECT{0, 0, 100, 100});
  EXPECT_EQ(Start(shape).x, 20);
  EXPECT_EQ(End(shape).y, 30);
}

TEST_F(ShapeModel, MovingAndGroupRotationKeepTheShapeWhole) {
  CRectShape shape(window_, &page_, 0);
  Drag(shape, {100, 100}, {200, 150});
  shape.move_by(10, -10);
  EXPECT_EQ(Start(shape).x, 110);
  EXPECT_EQ(End(shape).y, 140);
  shape.save_rect();
  // A quarter turn of its centre (160, 115) about (160, 215) lands at (259, 215), computed from
  // the saved rectangle however often the angle is applied.
  shape.rotate_about(90, 160, 215);
  shape.rotate_about(90, 160, 215);
  EXPECT_EQ(Start(shape).x, 110 + 99);
  EXPECT_EQ(End(shape).x - Start(shape).x, 100);
  shape.rotate_about(0, 0, 0);
  EXPECT_EQ(Start(shape).x, 209);
}

TEST_F(ShapeModel, SelectionByRectangleNeedsTheWholeShapeInside) {
  CRectShape shape(window_, &page_, 0);
  Drag(shape, {100, 100}, {200, 200});
  EXPECT_TRUE(shape.select_in_rect(RECT{100, 100, 200, 200}));
  EXPECT_FALSE(shape.select_in_rect(RECT{101, 100, 300, 300}));
  EXPECT_FALSE(shape.is_selected());
}

}  // namespace
