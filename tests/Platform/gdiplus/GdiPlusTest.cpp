#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdiplus/GdiPlus.h"

using namespace Gdiplus;

namespace {

// A transparent picture to paint on, read back pixel by pixel.
struct Canvas {
  Canvas(int width, int height) : bitmap(width, height), graphics(&bitmap) {}
  bool Painted(int x, int y) const {
    Color c;
    return bitmap.GetPixel(x, y, &c) == Ok && c.GetA() > 128;
  }
  Color At(int x, int y) const {
    Color c;
    bitmap.GetPixel(x, y, &c);
    return c;
  }
  Bitmap bitmap;
  Graphics graphics;
};

TEST(GdiPlus, DashStylesLeaveGapsInMultiplesOfThePenWidth) {
  struct Case {
    DashStyle style;
    int x;
    bool painted;
  } cases[] = {
      // Dashes of 3 widths and gaps of 1, from x = 10 with width 2: on 10-16, off 16-18, on 18-24.
      {DashStyleSolid, 17, true}, {DashStyleDash, 13, true}, {DashStyleDash, 17, false}, {DashStyleDash, 19, true},
      // Dots of one width: on 10-12, off 12-14.
      {DashStyleDot, 11, true},   {DashStyleDot, 13, false},
  };
  for (const Case& c : cases) {
    Canvas canvas(100, 20);
    Pen pen(Color(255, 0, 0, 0), 2);
    pen.SetDashStyle(c.style);
    canvas.graphics.DrawLine(&pen, 10, 10, 90, 10);
    EXPECT_EQ(canvas.Painted(c.x, 10), c.painted) << "style " << c.style << " at x " << c.x;
  }
}

TEST(GdiPlus, ACardinalSplinePassesThroughItsPointsAndBulgesBeyondTheChords) {
  Canvas canvas(100, 60);
  canvas.graphics.SetSmoothingMode(SmoothingModeHighQuality);
  Pen pen(Color(255, 0, 0, 255), 3);
  const Point points[] = {{10, 50}, {50, 10}, {90, 50}};
  canvas.graphics.DrawCurve(&pen, points, 3);
  EXPECT_TRUE(canvas.Painted(12, 48));
  EXPECT_TRUE(canvas.Painted(50, 10));
  EXPECT_TRUE(canvas.Painted(88, 48));
  // The straight chord's middle lies inside the curve's bend, off the stroke.
  EXPECT_FALSE(canvas.Painted(30, 30));
  EXPECT_EQ(canvas.At(50, 10).GetB(), 255);
}

TEST(GdiPlus, AnArrowAnchorCapDrawsAHeadWiderThanTheLine) {
  for (LineCap cap : {LineCapFlat, LineCapArrowAnchor}) {
    Canvas canvas(100, 100);
    Pen pen(Color(255, 0, 0, 0), 4);
    pen.SetEndCap(cap);
    canvas.graphics.DrawLine(&pen, 10, 50, 60, 50);
    EXPECT_TRUE(canvas.Painted(40, 50));
    EXPECT_FALSE(canvas.Painted(40, 54));
    EXPECT_EQ(canvas.Painted(61, 54), cap == LineCapArrowAnchor) << "cap " << cap;
    EXPECT_EQ(canvas.Painted(64, 50), cap == LineCapArrowAnchor) << "cap " << cap;
  }
}

TEST(GdiPlus, ABitmapDrawnTurnedAboutATranslatedOriginLiesTurned) {
  Bitmap red(20, 10);
  {
    Graphics g(&red);
    g.Clear(Color(255, 255, 0, 0));
  }
  Canvas canvas(100, 100);
  canvas.graphics.TranslateTransform(50, 50);
  canvas.graphics.RotateTransform(90);
  canvas.graphics.DrawImage(&red, -10, -5, 20, 10);
  canvas.graphics.ResetTransform();
  // Upright now: 10 wide and 20 high about (50, 50).
  EXPECT_TRUE(canvas.Painted(50, 58));
  EXPECT_FALSE(canvas.Painted(58, 50));
  EXPECT_EQ(canvas.At(50, 42).GetR(), 255);
  // The transform is gone after the reset.
  canvas.graphics.DrawImage(&red, 0, 0);
  EXPECT_TRUE(canvas.Painted(15, 5));
}

TEST(GdiPlus, AStretchedImageFillsTheRectangleGiven) {
  Bitmap blue(4, 4);
  {
    Graphics g(&blue);
    g.Clear(Color(255, 0, 0, 255));
  }
  Canvas canvas(100, 100);
  canvas.graphics.DrawImage(&blue, 10, 10, 40, 20);
  EXPECT_TRUE(canvas.Painted(48, 28));
  EXPECT_FALSE(canvas.Painted(52, 28));
  EXPECT_FALSE(canvas.Painted(48, 32));
}

TEST(GdiPlus, AnOutlineIsHitWithinHalfThePenWidth) {
  GraphicsPath path;
  path.AddLine(10, 50, 90, 50);
  Pen wide(Color(255, 0, 0, 0), 10);
  EXPECT_TRUE(path.IsOutlineVisible(50, 54, &wide));
  EXPECT_FALSE(path.IsOutlineVisible(50, 56, &wide));
  GraphicsPath box;
  box.AddRectangle(Rect(10, 10, 80, 80));
  EXPECT_TRUE(box.IsOutlineVisible(12, 50, &wide));
  EXPECT_FALSE(box.IsOutlineVisible(50, 50, &wide));
}

TEST(GdiPlus, ArcsRunClockwiseFromThePositiveXAxis) {
  Canvas canvas(120, 120);
  Pen pen(Color(255, 0, 0, 0), 3);
  canvas.graphics.DrawArc(&pen, 10, 10, 100, 100, 0, 90);
  EXPECT_TRUE(canvas.Painted(109, 60));  // 0°: the right
  EXPECT_TRUE(canvas.Painted(60, 109));  // 90°: the bottom, since y grows downwards
  EXPECT_FALSE(canvas.Painted(60, 11));
  EXPECT_FALSE(canvas.Painted(11, 60));
}

TEST(GdiPlus, FilledAreasUseTheBrushAndEllipsesStayInTheirBox) {
  Canvas canvas(100, 100);
  SolidBrush brush(Color(255, 0, 128, 0));
  canvas.graphics.FillEllipse(&brush, 10, 10, 80, 40);
  EXPECT_EQ(canvas.At(50, 30).GetG(), 128);
  EXPECT_FALSE(canvas.Painted(12, 12));
  EXPECT_FALSE(canvas.Painted(50, 55));
  const Point triangle[] = {{10, 60}, {90, 60}, {50, 95}};
  canvas.graphics.FillPolygon(&brush, triangle, 3);
  EXPECT_TRUE(canvas.Painted(50, 70));
  EXPECT_FALSE(canvas.Painted(15, 90));
}

TEST(GdiPlus, MeasuredTextGrowsByLinesButNotByAFinalLineFeed) {
  Canvas canvas(10, 10);
  const Font font(L"宋体", 12, FontStyleRegular, UnitPoint);
  const RectF layout(0, 0, 300, 0);
  auto height = [&](const wchar_t* text) {
    RectF bounds;
    EXPECT_EQ(canvas.graphics.MeasureString(text, -1, &font, layout, nullptr, &bounds), Ok);
    return bounds.Height;
  };
  const float one = height(L"abc");
  EXPECT_GT(one, 10.0f);
  EXPECT_FLOAT_EQ(height(L"abc\n"), one);
  EXPECT_NEAR(height(L"abc\ndef"), 2 * one, 3.0f);
  // A narrow layout wraps.
  RectF narrow;
  canvas.graphics.MeasureString(L"wrapping words here", -1, &font, RectF(0, 0, 40, 0), nullptr, &narrow);
  EXPECT_GT(narrow.Height, 2 * one - 3);
}

TEST(GdiPlus, TextIsDrawnInTheBrushColourInsideItsRectangle) {
  Canvas canvas(200, 60);
  const Font font(L"Times New Roman", 20, FontStyleBold, UnitPoint);
  SolidBrush brush(Color(255, 200, 0, 0));
  canvas.graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
  canvas.graphics.DrawString(L"WWW", -1, &font, RectF(10, 10, 180, 40), nullptr, &brush);
  int inked = 0, outside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (!canvas.Painted(x, y)) continue;
      ++(x >= 10 && y >= 10 && y < 50 ? inked : outside);
      EXPECT_GT(canvas.At(x, y).GetR(), 100);
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(outside, 0);
}

TEST(GdiPlus, AGraphicsOnAMemoryContextPaintsItsBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(50, 50, 1, 32, nullptr);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  {
    Graphics g(dc);
    EXPECT_EQ(g.GetLastStatus(), Ok);
    SolidBrush brush(Color(255, 0, 0, 255));
    g.FillRectangle(&brush, 10, 10, 10, 10);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 50;
  info.bmiHeader.biHeight = -50;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(50 * 50);
  ASSERT_EQ(GetDIBits(dc, bitmap, 0, 50, pixels.data(), &info, DIB_RGB_COLORS), 50);
  EXPECT_EQ(pixels[15 * 50 + 15] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pixels[5 * 50 + 5] & 0xFFFFFF, 0u);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  // Not a memory context: nothing to paint on.
  Graphics none(static_cast<HDC>(nullptr));
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
}

TEST(GdiPlus, APictureSavedAsPngReadsBackWithItsPixels) {
  UINT count = 0, size = 0;
  ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
  std::vector<ImageCodecInfo> encoders(count);
  ASSERT_EQ(GetImageEncoders(count, size, encoders.data()), Ok);
  const auto png = std::find_if(encoders.begin(), encoders.end(),
                                [](const ImageCodecInfo& e) { return std::wstring(e.MimeType) == L"image/png"; });
  ASSERT_NE(png, encoders.end());

  Bitmap picture(30, 20);
  picture.SetPixel(3, 4, Color(255, 10, 200, 30));
  picture.SetPixel(29, 19, Color(128, 0, 0, 255));
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/gdiplus-saved.png";
  const std::wstring wide(path.begin(), path.end());
  std::vector<BYTE> bytes;
  ASSERT_EQ(picture.Save(&bytes, &png->Clsid), Ok);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  ASSERT_EQ(picture.Save(wide.c_str(), &png->Clsid), Ok);

  Bitmap read(wide.c_str());
  ASSERT_EQ(read.GetLastStatus(), Ok);
  EXPECT_EQ(read.GetWidth(), 30u);
  EXPECT_EQ(read.GetHeight(), 20u);
  Color c;
  read.GetPixel(3, 4, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 10, 200, 30).GetValue());
  read.GetPixel(29, 19, &c);
  EXPECT_EQ(c.GetA(), 128);
  EXPECT_EQ(c.GetB(), 255);
  read.GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetA(), 0);
}

TEST(GdiPlus, JpegAndBmpPicturesReadBackAtTheirSizeAndColour) {
  UINT count = 0, size = 0;
  ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
  std::vector<ImageCodecInfo> encoders(count);
  ASSERT_EQ(GetImageEncoders(count, size, encoders.data()), Ok);
  EXPECT_EQ(std::wstring(encoders[0].MimeType), L"image/png");
  Bitmap picture(33, 21);
  for (INT y = 0; y < 21; ++y) {
    for (INT x = 0; x < 33; ++x) picture.SetPixel(x, y, Color(255, 200, 40, 90));
  }
  struct Case {
    const wchar_t* mime;
    const char* file;
    int tolerance;
  } const cases[] = {{L"image/jpeg", "gdiplus-saved.jpg", 12}, {L"image/bmp", "gdiplus-saved.bmp", 0}};
  for (const Case& c : cases) {
    const auto encoder = std::find_if(encoders.begin(), encoders.end(),
                                      [&](const ImageCodecInfo& e) { return std::wstring(e.MimeType) == c.mime; });
    ASSERT_NE(encoder, encoders.end());
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + c.file;
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(picture.Save(wide.c_str(), &encoder->Clsid), Ok) << c.file;
    Bitmap read(wide.c_str());
    ASSERT_EQ(read.GetLastStatus(), Ok) << c.file;
    EXPECT_EQ(read.GetWidth(), 33u);
    EXPECT_EQ(read.GetHeight(), 21u);
    Color colour;
    read.GetPixel(32, 20, &colour);
    EXPECT_NEAR(colour.GetR(), 200, c.tolerance) << c.file;
    EXPECT_NEAR(colour.GetG(), 40, c.tolerance) << c.file;
    EXPECT_NEAR(colour.GetB(), 90, c.tolerance) << c.file;
  }
}

TEST(GdiPlus, AMissingFileOrAnUnknownEncoderGivesNoPicture) {
  Image missing(L"/nonexistent/none.png");
  EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
  EXPECT_EQ(missing.GetWidth(), 0u);
  Bitmap picture(4, 4);
  const CLSID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  std::vector<BYTE> bytes{1, 2};
  EXPECT_EQ(picture.Save(&bytes, &unknown), NotImplemented);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
