#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/Regions.h"
#include "support/MemoryCanvas.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

TEST(GdiDrawing, LinesLeaveOutTheirLastPixelInThePenColour) {
  MemoryCanvas canvas(12, 12);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(pen));
  MoveToEx(canvas.dc(), 1, 2, nullptr);
  LineTo(canvas.dc(), 6, 2);  // across, then down from where it ended
  LineTo(canvas.dc(), 6, 9);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(canvas.Pixel(x, 2), kRed) << x;
  for (int y = 2; y < 9; ++y) EXPECT_EQ(canvas.Pixel(6, y), kRed) << y;
  EXPECT_EQ(canvas.Pixel(6, 9), kWhite);
  EXPECT_EQ(canvas.Pixel(0, 2), kWhite);
  EXPECT_EQ(canvas.Count(kRed), 5 + 7);
  EXPECT_EQ(SelectObject(canvas.dc(), old), reinterpret_cast<HGDIOBJ>(pen));
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

TEST(GdiDrawing, ARectangleIsOutlinedByThePenAndFilledByTheBrushWithoutItsRightAndBottomEdges) {
  MemoryCanvas canvas(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kBlue);
  SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(pen));
  SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(brush));
  Rectangle(canvas.dc(), 2, 2, 7, 6);
  EXPECT_EQ(canvas.Pixel(2, 2), kRed);
  EXPECT_EQ(canvas.Pixel(6, 5), kRed);
  EXPECT_EQ(canvas.Pixel(3, 3), kBlue);
  EXPECT_EQ(canvas.Pixel(5, 4), kBlue);
  EXPECT_EQ(canvas.Pixel(7, 4), kWhite);
  EXPECT_EQ(canvas.Pixel(4, 6), kWhite);
  EXPECT_EQ(canvas.Count(kRed) + canvas.Count(kBlue), 5 * 4);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

TEST(GdiDrawing, TextIsMeasuredInTheSelectedFontAndDrawnInsideItsExtent) {
  MemoryCanvas canvas(120, 40, RGB(0, 0, 0));
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Noto Sans");
  SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(font));
  SIZE shortText{}, longText{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"100", 3, &shortText));
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"-100", 4, &longText));
  EXPECT_GT(shortText.cx, 10);
  EXPECT_GT(longText.cx, shortText.cx);
  EXPECT_GE(shortText.cy, 12);
  EXPECT_LT(shortText.cy, 24);

  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(255, 255, 0));
  ASSERT_TRUE(TextOutW(canvas.dc(), 10, 5, L"-100", 4));
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool drawn = canvas.Pixel(x, y) != RGB(0, 0, 0);
      const bool within = x >= 10 && x < 10 + longText.cx && y >= 5 && y < 5 + longText.cy;
      (within ? inside : outside) += drawn;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

TEST(GdiDrawing, ARegionDifferenceFillsTheRingAroundTheHole) {
  MemoryCanvas canvas(10, 10);
  HRGN ring = CreateRectRgn(1, 1, 9, 9);
  HRGN hole = CreateRectRgn(3, 4, 6, 6);
  EXPECT_EQ(CombineRgn(ring, ring, hole, RGN_DIFF), COMPLEXREGION);
  RECT box{};
  GetRgnBox(ring, &box);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 9);
  HBRUSH brush = CreateSolidBrush(kBlue);
  ASSERT_TRUE(FillRgn(canvas.dc(), ring, brush));
  EXPECT_EQ(canvas.Count(kBlue), 8 * 8 - 3 * 2);
  EXPECT_EQ(canvas.Pixel(3, 4), kWhite);
  EXPECT_EQ(canvas.Pixel(5, 5), kWhite);
  EXPECT_EQ(canvas.Pixel(6, 5), kBlue);
  EXPECT_EQ(canvas.Pixel(1, 8), kBlue);
  // A hole covering everything leaves nothing.
  HRGN all = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(CombineRgn(hole, hole, all, RGN_DIFF), NULLREGION);
  for (HRGN r : {ring, hole, all}) DeleteObject(reinterpret_cast<HGDIOBJ>(r));
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

TEST(GdiDrawing, ClippingAndTheViewportOriginPlaceWhatIsDrawn) {
  MemoryCanvas canvas(10, 10);
  HBRUSH brush = CreateSolidBrush(kRed);
  SetViewportOrgEx(canvas.dc(), -2, -1, nullptr);  // logical (2, 1) is the device's (0, 0)
  IntersectClipRect(canvas.dc(), 2, 1, 6, 4);
  RECT all{0, 0, 20, 20};
  FillRect(canvas.dc(), &all, brush);
  EXPECT_EQ(canvas.Count(kRed), 4 * 3);
  EXPECT_EQ(canvas.Pixel(0, 0), kRed);
  EXPECT_EQ(canvas.Pixel(3, 2), kRed);
  EXPECT_EQ(canvas.Pixel(4, 2), kWhite);
  SelectClipRgn(canvas.dc(), nullptr);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  FillRect(canvas.dc(), &all, brush);
  EXPECT_EQ(canvas.Count(kRed), 100);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// 174 pixels of 3 bytes are 522 bytes, padded to 524: a row stride that is no multiple of 3 × width.
TEST(GdiDrawing, StretchDibitsDrawsABottomUpFrameWithPaddedRows) {
  const int width = 174, height = 3;
  const int stride = ((width * 24 + 31) / 32) * 4;
  ASSERT_EQ(stride, 524);
  std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0xEE);
  auto colour = [](int x, int row) { return RGB(x, row * 100, 255 - x); };
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      BYTE* p = &bits[static_cast<size_t>(row) * stride + x * 3];
      const COLORREF c = colour(x, row);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};

  MemoryCanvas canvas(width, 3 * height + 1);
  SetStretchBltMode(canvas.dc(), COLORONCOLOR);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, width, height, 0, 0, width, height, bits.data(), &info, DIB_RGB_COLORS,
                          SRCCOPY),
            height);
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;  // the first row in memory is the bottom one
    for (int x : {0, 1, 100, 172, 173}) EXPECT_EQ(canvas.Pixel(x, y), colour(x, row)) << x << "," << y;
  }
  // Doubled in height below it: every row twice.
  StretchDIBits(canvas.dc(), 0, height + 1, width, 2 * height, 0, 0, width, height, bits.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.Pixel(173, height), kWhite);
  EXPECT_EQ(canvas.Pixel(173, height + 1), colour(173, 2));
  EXPECT_EQ(canvas.Pixel(173, height + 2), colour(173, 2));
  EXPECT_EQ(canvas.Pixel(50, height + 3), colour(50, 1));
  EXPECT_EQ(canvas.Pixel(50, 3 * height), colour(50, 0));
}

}  // namespace

namespace {

TEST(GdiDrawing, AWidePenIsCentredOnTheEdgeAndANotXorOutlineDrawnTwiceLeavesNoTrace) {
  MemoryCanvas canvas(40, 40, RGB(10, 200, 30));
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(125, 0, 125));
  HGDIOBJ oldPen = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(pen));
  EXPECT_EQ(SetROP2(canvas.dc(), R2_NOTXORPEN), R2_COPYPEN);
  // The default white brush under R2_NOTXORPEN leaves the inside as it is.
  Rectangle(canvas.dc(), 10, 10, 30, 30);
  const COLORREF mixed = RGB(~(125 ^ 10) & 0xFF, ~(0 ^ 200) & 0xFF, ~(125 ^ 30) & 0xFF);
  const struct {
    int x, y;
    COLORREF colour;
    const char* what;
  } cases[] = {
      {9, 20, mixed, "a pixel outside the left edge"},   {11, 20, mixed, "a pixel inside it"},
      {8, 20, RGB(10, 200, 30), "two outside"},          {12, 20, RGB(10, 200, 30), "two inside"},
      {30, 30, mixed, "the bottom right corner"},        {9, 9, mixed, "the top left corner, mixed once"},
      {20, 20, RGB(10, 200, 30), "the inside untouched"},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas.Pixel(c.x, c.y), c.colour) << c.what;
  Rectangle(canvas.dc(), 10, 10, 30, 30);
  EXPECT_EQ(canvas.Count(RGB(10, 200, 30)), 40 * 40) << "drawn again, the outline is gone";
  EXPECT_EQ(SetROP2(canvas.dc(), R2_COPYPEN), R2_NOTXORPEN);
  EXPECT_EQ(SetROP2(canvas.dc(), 0), 0) << "no such mode";
  SelectObject(canvas.dc(), oldPen);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

TEST(GdiDrawing, APatternBrushTilesItsPictureFromTheBrushOrigin) {
  // Two by one: red then blue.
  const uint32_t tile[] = {0xFF0000, 0x0000FF};
  HBITMAP picture = CreateBitmap(2, 1, 1, 32, tile);
  HBRUSH brush = CreatePatternBrush(picture);
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));  // the brush keeps its own copy
  ASSERT_NE(brush, nullptr);
  MemoryCanvas canvas(10, 4);
  RECT box{0, 0, 10, 4};
  FillRect(canvas.dc(), &box, brush);
  EXPECT_EQ(canvas.Pixel(0, 0), kRed);
  EXPECT_EQ(canvas.Pixel(1, 3), kBlue);
  EXPECT_EQ(canvas.Pixel(6, 2), kRed);
  POINT previous{-1, -1};
  EXPECT_TRUE(SetBrushOrgEx(canvas.dc(), 1, 0, &previous));
  EXPECT_EQ(previous.x, 0);
  FillRect(canvas.dc(), &box, brush);
  EXPECT_EQ(canvas.Pixel(0, 0), kBlue) << "the tile starts at the origin";
  EXPECT_EQ(canvas.Pixel(1, 0), kRed);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

}  // namespace
