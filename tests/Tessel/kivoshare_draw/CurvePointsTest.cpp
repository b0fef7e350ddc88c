#include <gtest/gtest.h>

#include "Tessel/kivoshare_draw/CurvePoints.h"

using DRAW_SHAPE::make_curve_points;

namespace {

std::vector<POINT> Points(int kind, int x1, int y1, int x2, int y2) {
  std::vector<POINT> points;
  make_curve_points(kind, x1, y1, x2, y2, points);
  return points;
}

TEST(CurvePoints, ASineOverTenPixelsStartsAboveTheMiddle) {
  const auto points = Points(1, 100, 100, 110, 140);
  ASSERT_EQ(points.size(), 4u);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].x, 102 + 2 * static_cast<LONG>(i));
  EXPECT_LT(points[0].y, 120);
  EXPECT_GT(points[3].y, 120);
  // Dragged from right to left, only the first point is made.
  EXPECT_EQ(Points(1, 110, 100, 100, 140).size(), 1u);
}

TEST(CurvePoints, UnknownKindsKeepTheListAndFlatBoxesEmptyIt) {
  std::vector<POINT> points{{1, 1}, {2, 2}};
  make_curve_points(9, 0, 0, 100, 100, points);
  EXPECT_EQ(points.size(), 2u);
  make_curve_points(1, 0, 0, 100, 0, points);
  EXPECT_TRUE(points.empty());
}

TEST(CurvePoints, EachKindSpansItsBox) {
  struct Case {
    int kind;
    size_t minimum;
    POINT first;
  } cases[] = {
      {2, 45, {2, 0}},      // cosine: starts at the top (y1 + half - half)
      {5, 20, {37, 2}},     // a sine down the height, rising to the left of the middle
      {16, 45, {2, 43}},    // exponential from the bottom left: y2 - h / e²
      {17, 45, {98, 43}},   // and from the bottom right
      {18, 40, {1, 50}},    // logarithm from the bottom left
      {19, 40, {1, 0}},     // logarithm from the top left
      {32, 51, {0, 0}},     // parabola: the top left corner
  };
  for (const Case& c : cases) {
    const auto points = Points(c.kind, 0, 0, 100, 50);
    ASSERT_GE(points.size(), c.minimum) << c.kind;
    EXPECT_EQ(points[0].x, c.first.x) << c.kind;
    EXPECT_NEAR(points[0].y, c.first.y, 1) << c.kind;
  }
}

TEST(CurvePoints, AParabolaOverAHundredPixelsHasFiftyOnePointsAndTouchesTheBottom) {
  const auto points = Points(32, 0, 0, 100, 50);
  ASSERT_EQ(points.size(), 51u);
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[0].y, 0);
  EXPECT_EQ(points[25].x, 50);
  EXPECT_EQ(points[25].y, 50);
  EXPECT_EQ(points.back().x, 100);
  EXPECT_EQ(points.back().y, 0);
}

TEST(CurvePoints, ANarrowExponentialHasOnlyItsFirstPoint) {
  EXPECT_EQ(Points(16, 0, 0, 3, 50).size(), 1u);
  EXPECT_GT(Points(16, 0, 0, 100, 50).size(), 1u);
}

TEST(CurvePoints, TangentBranchesRiseOrFallThroughTheCentre) {
  const auto rising = Points(3, 0, 0, 100, 100);
  const auto falling = Points(4, 0, 0, 100, 100);
  ASSERT_GT(rising.size(), 10u);
  ASSERT_EQ(rising.size(), falling.size());
  EXPECT_GT(rising.front().y, rising.back().y);
  EXPECT_LT(falling.front().y, falling.back().y);
  for (const POINT& p : rising) {
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 100);
    if (p.x == 50) {
      EXPECT_EQ(p.y, 50);
    }
  }
  const auto upright = Points(7, 0, 0, 100, 100);
  ASSERT_FALSE(upright.empty());
  EXPECT_EQ(upright[0].y, rising[0].x);
}

}  // namespace
