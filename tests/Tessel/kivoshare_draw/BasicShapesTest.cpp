#include <tinyxml.h>

#include "PageFixture.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"

using namespace DRAW_SHAPE;
using ShapeTest::Canvas;

namespace {

const COLORREF kGrey = RGB(128, 128, 128);

class BasicShapes : public ShapeTest::PageTest {};

TEST_F(BasicShapes, AStrokeNeedsTwoPointsAndARepeatedPixelAddsNone) {
  CHandDraw dot(window_, &page_);
  dot.mouse_down({50, 50}, 0, 0);
  dot.mouse_move({50, 50}, 0, 0);
  dot.mouse_up({50, 50}, 0, 0);
  EXPECT_EQ(dot.points().size(), 1u);
  EXPECT_FALSE(dot.is_valid());
  Canvas nothing;
  dot.draw(nothing.dc(), 0, 0);
  EXPECT_EQ(nothing.InkedIn(40, 40, 60, 60), 0);

  CHandDraw segment(window_, &page_);
  segment.mouse_down({50, 50}, 0, 0);
  segment.mouse_up({70, 50}, 0, 0);
  EXPECT_EQ(segment.points().size(), 2u);
  Canvas canvas;
  segment.draw(canvas.dc(), 0, 0);
  EXPECT_TRUE(canvas.Inked(60, 50));
  EXPECT_FALSE(canvas.Inked(60, 55));
  const RECT r = Rect(segment);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right, 70);
}

TEST_F(BasicShapes, ALineIsDashedThroughItsBorderAndReportsItsType) {
  CLineShape line(window_, &page_, 0);
  EXPECT_EQ(line.get_type(), 16);
  line.set_border(1);
  EXPECT_EQ(line.get_type(), 17);
  line.set_pen_size(2);
  Drag(line, {10, 20}, {190, 20});
  Canvas canvas;
  line.draw(canvas.dc(), 0, 0);
  // Dashes of 6 and gaps of 2 pixels from x = 10.
  EXPECT_TRUE(canvas.Inked(13, 20));
  EXPECT_FALSE(canvas.Inked(17, 20));
}

TEST_F(BasicShapes, AThinLineIsHitFourPixelsAwayButNotSix) {
  CLineShape line(window_, &page_, 0);
  Drag(line, {10, 100}, {190, 100});
  EXPECT_TRUE(line.hit_test({100, 104}, 0, 0));
  EXPECT_TRUE(line.is_selected());
  EXPECT_FALSE(line.hit_test({100, 106}, 0, 0));
  EXPECT_FALSE(line.is_selected());
  // With a scroll offset the line lies where the window shows it.
  EXPECT_TRUE(line.hit_test({100, 84}, 0, 20));
}

TEST_F(BasicShapes, ARectangleIsHitOnItsOutlineAndAFilledOneShowsNoOutline) {
  CRectShape rect(window_, &page_, 0);
  Drag(rect, {50, 50}, {150, 120});
  EXPECT_TRUE(rect.hit_test({52, 80}, 0, 0));
  EXPECT_FALSE(rect.hit_test({100, 85}, 0, 0));
  rect.set_color(RGB(0, 0, 0));
  rect.set_fill_color(RGB(255, 0, 0));
  rect.set_filled(true);
  Canvas canvas;
  rect.draw(canvas.dc(), 0, 0);
  EXPECT_EQ(canvas.At(100, 85), RGB(255, 0, 0));
  // The edges blend red into the white page, with nothing of the black outline colour.
  for (POINT p : {POINT{50, 50}, POINT{100, 50}, POINT{149, 119}, POINT{50, 85}}) {
    EXPECT_EQ(GetRValue(canvas.At(p.x, p.y)), 255) << p.x << "," << p.y;
    EXPECT_LT(GetGValue(canvas.At(p.x, p.y)), 255) << p.x << "," << p.y;
  }
  rect.set_filled(false);
  Canvas outline;
  rect.draw(outline.dc(), 0, 0);
  EXPECT_EQ(outline.At(100, 50), RGB(0, 0, 0));
  EXPECT_FALSE(outline.Inked(100, 85));
}

TEST_F(BasicShapes, AMaskHidesForOthersAndShowsItsFrameToThePresenterAndCreator) {
  struct Viewer {
    ULONG user;
    bool presenter;
    bool framed;
  } viewers[] = {{7, true, true}, {9, false, true}, {8, false, false}};
  for (const Viewer& v : viewers) {
    page_.user = v.user;
    page_.presenter = v.presenter;
    CMaskShape mask(window_, &page_, 0);
    mask.set_creator(9);
    Drag(mask, {100, 100}, {200, 180});
    for (bool shown : {false, true}) {
      Canvas canvas;
      canvas.Clear(kGrey);
      mask.draw(canvas.dc(), 0, 0);
      const COLORREF inside = canvas.At(130, 150), diagonal = canvas.At(150, 140), edge = canvas.At(102, 100);
      if (!v.framed) {
        EXPECT_EQ(inside, shown ? kGrey : RGB(255, 255, 255)) << v.user;
      } else {
        EXPECT_EQ(inside, kGrey) << v.user;
        // Red while hidden, with the diagonals; blue once shown, without them.
        EXPECT_EQ(diagonal == kGrey, shown) << v.user;
        EXPECT_EQ(edge, shown ? RGB(0, 0, 255) : RGB(255, 0, 0)) << v.user;
      }
      // Only those who see the frame reveal it with a click inside.
      const bool toggled = mask.hit_test_at({150, 150});
      EXPECT_EQ(toggled, v.framed);
      if (!toggled) {
        page_.presenter = true;
        mask.hit_test_at({150, 150});
        page_.presenter = v.presenter;
      }
    }
  }
}

TEST_F(BasicShapes, SnapshotsPaintOnlyWhatLiesInsideTheArea) {
  CLineShape leaving(window_, &page_, 0);
  Drag(leaving, {10, 10}, {150, 10});
  CLineShape inside(window_, &page_, 0);
  Drag(inside, {10, 20}, {90, 20});
  CMaskShape mask(window_, &page_, 0);
  Drag(mask, {10, 30}, {90, 90});
  Gdiplus::Bitmap picture(100, 100);
  Gdiplus::Graphics g(&picture);
  leaving.draw_to(g, 0, 0, 100, 100);
  mask.draw_to(g, 0, 0, 100, 100);
  EXPECT_EQ(ShapeTest::PaintedCount(picture), 0);
  inside.draw_to(g, 0, 0, 100, 100);
  EXPECT_TRUE(ShapeTest::Painted(picture, 50, 20));
  // The area's top left is the picture's origin.
  Gdiplus::Bitmap moved(100, 100);
  Gdiplus::Graphics h(&moved);
  inside.draw_to(h, 5, 10, 105, 110);
  EXPECT_TRUE(ShapeTest::Painted(moved, 45, 10));
}

TEST_F(BasicShapes, ArcsNeedABoxAndPointsPaintAGreenSquareInSnapshots) {
  CArcShape flat(window_, &page_, 0);
  Drag(flat, {50, 50}, {50, 150});
  flat.set_angles(0, 360);
  Canvas canvas;
  flat.draw(canvas.dc(), 0, 0);
  EXPECT_EQ(canvas.InkedIn(0, 0, 400, 300), 0);
  CArcShape arc(window_, &page_, 0);
  Drag(arc, {50, 50}, {150, 150});
  arc.set_angles(0, 90);
  arc.draw(canvas.dc(), 0, 0);
  EXPECT_TRUE(canvas.Inked(150, 100) || canvas.Inked(149, 100));
  EXPECT_FALSE(canvas.Inked(50, 100));
  EXPECT_TRUE(arc.hit_test({100, 150}, 0, 0));
  EXPECT_FALSE(arc.hit_test({100, 50}, 0, 0));

  TiXmlElement element("object");
  element.SetAttribute("x1", "0.1");
  element.SetAttribute("y1", "0.1");
  CPointShape point(window_, &page_, 0);
  point.from_xml(&element);
  Gdiplus::Bitmap picture(200, 100);
  Gdiplus::Graphics g(&picture);
  point.draw_to(g, 0, 0, 200, 100);
  Gdiplus::Color c;
  picture.GetPixel(79, 59, &c);
  EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
  EXPECT_EQ(ShapeTest::PaintedCount(picture), 16);
  EXPECT_FALSE(point.hit_test({80, 60}, 0, 0));
}

TEST_F(BasicShapes, ACurvePaintsItsFunctionOnlyWhenItHasAKind) {
  CCurveShape tool(window_, &page_, 0);
  Drag(tool, {50, 50}, {250, 150});
  Canvas nothing;
  tool.draw(nothing.dc(), 0, 0);
  EXPECT_EQ(nothing.InkedIn(0, 0, 400, 300), 0);
  CCurveShape parabola(window_, &page_, 32);
  Drag(parabola, {50, 50}, {250, 150});
  parabola.set_by_default(true);
  Canvas canvas;
  parabola.draw(canvas.dc(), 0, 0);
  EXPECT_GT(canvas.InkedIn(145, 140, 155, 151), 0);  // the vertex at the bottom centre
  EXPECT_EQ(canvas.InkedIn(145, 50, 155, 100), 0);
  // The box is hit, not the curve.
  EXPECT_TRUE(parabola.hit_test({150, 52}, 0, 0));
}

TEST_F(BasicShapes, AnEllipseIsHitOnItsOutline) {
  CEllipseShape ellipse(window_, &page_, 0);
  Drag(ellipse, {100, 100}, {200, 160});
  EXPECT_TRUE(ellipse.hit_test({150, 101}, 0, 0));
  EXPECT_FALSE(ellipse.hit_test({150, 130}, 0, 0));
  EXPECT_FALSE(ellipse.hit_test({102, 102}, 0, 0));
  Canvas canvas;
  ellipse.draw(canvas.dc(), 0, 0);
  EXPECT_TRUE(canvas.Inked(150, 100) || canvas.Inked(150, 101));
  EXPECT_FALSE(canvas.Inked(150, 130));
}

}  // namespace
