// Regions as window shapes use them: which pixels a rectangle and a rounded rectangle hold, and
// copying and reading them back.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/Regions.h"

namespace {

struct Probe {
  int x;
  int y;
  bool inside;
};

void ExpectPixels(HRGN region, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
}

TEST(GdiRegions, ARectangleHoldsItsLeftAndTopButNotItsRightAndBottom) {
  HRGN region = CreateRectRgn(10, 20, 30, 25);
  ASSERT_TRUE(region);
  ExpectPixels(region, {{10, 20, true}, {29, 24, true}, {30, 24, false}, {29, 25, false}, {9, 20, false}});
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 25);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(region)));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(region)));
  EXPECT_FALSE(PtInRegion(region, 10, 20));

  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(reinterpret_cast<HGDIOBJ>(empty));
}

// The rounded rectangle's right and bottom edges lie a pixel inside what it is given, so callers
// that want it over a whole area add one; a 2 by 2 ellipse then takes exactly the four corners.
TEST(GdiRegions, ARoundRectangleCutsItsCornersAndEndsAPixelInside) {
  HRGN small = CreateRoundRectRgn(0, 0, 261, 161, 2, 2);
  ExpectPixels(small, {{0, 0, false},   {259, 0, false}, {0, 159, false}, {259, 159, false},
                       {1, 0, true},    {0, 1, true},    {258, 0, true},  {259, 1, true},
                       {130, 80, true}, {260, 80, false}, {130, 160, false}});
  RECT box{};
  EXPECT_EQ(GetRgnBox(small, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 260);
  EXPECT_EQ(box.bottom, 160);
  DeleteObject(reinterpret_cast<HGDIOBJ>(small));

  // A wide ellipse: the straight edges start where the ellipse meets them, the diagonal is cut.
  HRGN big = CreateRoundRectRgn(0, 0, 101, 101, 40, 40);
  ExpectPixels(big, {{20, 0, true}, {15, 0, false}, {0, 20, true}, {0, 15, false},
                     {4, 4, false}, {8, 8, true}, {95, 95, false}, {90, 90, true}});
  DeleteObject(reinterpret_cast<HGDIOBJ>(big));

  // Without an ellipse it is a rectangle, still ending a pixel inside.
  HRGN square = CreateRoundRectRgn(0, 0, 11, 11, 0, 0);
  EXPECT_EQ(GetRgnBox(square, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  DeleteObject(reinterpret_cast<HGDIOBJ>(square));
}

TEST(GdiRegions, CopiesAndReadsItsRectanglesBack) {
  HRGN source = CreateRoundRectRgn(0, 0, 21, 11, 2, 2);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(copy, source, nullptr, RGN_COPY), COMPLEXREGION);
  DeleteObject(reinterpret_cast<HGDIOBJ>(source));
  ExpectPixels(copy, {{0, 0, false}, {1, 0, true}, {5, 5, true}});
  EXPECT_EQ(CombineRgn(copy, source, nullptr, RGN_COPY), RGN_ERROR);  // the source is gone

  const DWORD needed = GetRegionData(copy, 0, nullptr);
  std::vector<char> bytes(needed);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  EXPECT_EQ(GetRegionData(copy, needed - 1, data), 0u);
  ASSERT_EQ(GetRegionData(copy, needed, data), needed);
  // The top row without its corners, the middle whole, the bottom row without its corners.
  ASSERT_EQ(data->rdh.nCount, 3u);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  EXPECT_EQ(rects[0].left, 1);
  EXPECT_EQ(rects[0].right, 19);
  EXPECT_EQ(rects[1].left, 0);
  EXPECT_EQ(rects[1].bottom, 9);
  EXPECT_EQ(rects[2].top, 9);
  EXPECT_EQ(data->rdh.rcBound.right, 20);
  DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
}

TEST(GdiRegions, APolygonHoldsThePixelsWhoseCentresLieInsideByItsFillRule) {
  // A five-pointed star drawn in one stroke: its centre is wound twice, so only the winding rule
  // fills it.
  const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  ExpectPixels(winding, {{50, 50, true}, {50, 10, true}, {5, 80, false}});
  ExpectPixels(alternate, {{50, 50, false}, {50, 10, true}, {5, 80, false}});
  const POINT square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  HRGN box = CreatePolygonRgn(square, 4, ALTERNATE);
  ExpectPixels(box, {{10, 10, true}, {19, 19, true}, {20, 15, false}, {15, 20, false}});
  EXPECT_EQ(CreatePolygonRgn(square, 2, WINDING), nullptr);
  for (HRGN r : {winding, alternate, box}) DeleteObject(reinterpret_cast<HGDIOBJ>(r));
}

TEST(GdiFonts, MetricsFollowTheSelectedFontsHeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW small{}, large{};
  HFONT font = CreateFontW(-15, 0, 0, 45, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                           DRAFT_QUALITY, VARIABLE_PITCH, L"宋体");
  HFONT big = CreateFontW(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Times New Roman");
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  EXPECT_NE(previous, nullptr);
  ASSERT_TRUE(GetTextMetricsW(dc, &small));
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(big));
  ASSERT_TRUE(GetTextMetricsW(dc, &large));
  EXPECT_GE(small.tmHeight, 15);
  EXPECT_LT(small.tmHeight, 30);
  EXPECT_GE(large.tmHeight, 30);
  EXPECT_EQ(large.tmWeight, FW_BOLD);
  EXPECT_EQ(small.tmAscent + small.tmDescent, small.tmHeight);
  SelectObject(dc, previous);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(font)));
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(big)));
}

}  // namespace

namespace {

TEST(GdiRegions, AUnionHoldsThePixelsOfEitherRegion) {
  HRGN a = CreateRectRgn(0, 0, 20, 10);
  HRGN b = CreateRectRgn(10, 5, 30, 20);
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), COMPLEXREGION);
  ExpectPixels(both, {{0, 0, true}, {19, 9, true}, {25, 5, true}, {29, 19, true}, {5, 15, false}, {25, 2, false},
                      {30, 10, false}});
  RECT box{};
  GetRgnBox(both, &box);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 20);
  // Into one of its own sources, and with a source missing.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(a, 25, 15));
  EXPECT_EQ(CombineRgn(both, a, nullptr, RGN_OR), RGN_ERROR);
  for (HRGN r : {a, b, both}) DeleteObject(reinterpret_cast<HGDIOBJ>(r));
}

}  // namespace
