#include <gtest/gtest.h>

#include "Platform/gdi/Gdi.h"
#include "Tessel/kivoshare_draw/Geometry.h"

using namespace DRAW_SHAPE;

namespace {

bool In(HRGN region, int x, int y) { return PtInRegion(region, x, y) != FALSE; }

TEST(ShapeGeometry, BandsWidenSegmentsAlongTheAxes) {
  struct Case {
    POINT p, q;
    POINT inside, outside;
  } cases[] = {
      // Two equal points count as upright: a square of side 2a about the point.
      {{50, 50}, {50, 50}, {46, 46}, {55, 50}},
      {{50, 10}, {50, 90}, {47, 93}, {54, 50}},
      {{10, 50}, {90, 50}, {93, 47}, {50, 54}},
      // Upper left to lower right, and lower left to upper right.
      {{10, 10}, {90, 90}, {50, 52}, {50, 60}},
      {{10, 90}, {90, 10}, {50, 48}, {50, 40}},
  };
  for (const Case& c : cases) {
    HRGN band = line_band_region(c.p, c.q, 4);
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(In(band, c.inside.x, c.inside.y)) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
    EXPECT_FALSE(In(band, c.outside.x, c.outside.y)) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
    DeleteObject(reinterpret_cast<HGDIOBJ>(band));
  }
  HRGN square = line_band_region({50, 50}, {50, 50}, 4);
  RECT box{};
  GetRgnBox(square, &box);
  EXPECT_EQ(box.right - box.left, 8);
  EXPECT_EQ(box.bottom - box.top, 8);
  DeleteObject(reinterpret_cast<HGDIOBJ>(square));
}

TEST(ShapeGeometry, TurningUsesASinglePrecisionAngleAndTruncates) {
  struct Case {
    int x, y, degrees;
    LONG ex, ey;
  } cases[] = {
      {10, 0, 0, 10, 0},
      {10, 0, 90, 0, 9},  // not (0, 10): the sine of the float angle is just below 1
      {10, 0, 180, -9, 0},
      {0, 10, 90, -9, 0},
  };
  for (const Case& c : cases) {
    const POINT p = rotate_point(c.x, c.y, 0, 0, c.degrees);
    EXPECT_EQ(p.x, c.ex) << c.degrees;
    EXPECT_EQ(p.y, c.ey) << c.degrees;
  }
  // About another centre the tiny cosine still cuts a pixel off: 99.99999956 becomes 99.
  const POINT about = rotate_point(110, 100, 100, 100, 90);
  EXPECT_EQ(about.x, 99);
  EXPECT_EQ(about.y, 109);
}

TEST(ShapeGeometry, AnglesAboutACentreAreWholeDegreesCutTowardZero) {
  EXPECT_EQ(angle_about(10, 0, 0, 10, 0, 0), 89.0);
  EXPECT_EQ(angle_about(0, 10, 10, 0, 0, 0), -89.0);
  EXPECT_EQ(angle_about(10, 0, 10, 0, 0, 0), 0.0);
  EXPECT_EQ(angle_about(10, 0, -10, -1, 0, 0), -174.0);  // no wrapping into a range
}

TEST(ShapeGeometry, ADistanceEqualToTheLimitIsNotFarther) {
  EXPECT_FALSE(is_farther_than({0, 0}, {3, 4}, 5));
  EXPECT_TRUE(is_farther_than({0, 0}, {3, 5}, 5));
  EXPECT_TRUE(is_farther_than({3, 4}, {0, 0}, 4));
}

TEST(ShapeGeometry, PixelsAndFractionsOfThePageArea) {
  const RECT area{100, 50, 500, 250};
  const auto f = to_fraction(area, 200, 100);
  EXPECT_DOUBLE_EQ(f.x, 0.25);
  EXPECT_DOUBLE_EQ(f.y, 0.25);
  EXPECT_EQ(f.t, 0);
  const POINT p = to_pixel(area, 0.25, 0.999);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 249);  // truncated, not rounded
  // A degenerate area maps every position to 0 and 0 back to its edge.
  const RECT flat{100, 50, 100, 250};
  EXPECT_EQ(to_fraction(flat, 300, 100).x, 0.0);
  EXPECT_EQ(to_pixel(flat, 0.7, 0).x, 100);
  // A fraction a page description makes of any size lands no farther than the farthest pixel.
  const POINT far = to_pixel(area, 1e12, -1e300);
  EXPECT_EQ(far.x, 100 + kFarthestPixel);
  EXPECT_EQ(far.y, 50 - kFarthestPixel);
}

}  // namespace
