#include <gtest/gtest.h>

#include <vector>

#include "Platform/ole/Ole.h"

namespace {

// The bitmap's pixels as a top-down 32-bit DIB.
std::vector<DWORD> Pixels(HBITMAP bitmap) {
  BITMAP shape{};
  if (GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof(shape), &shape) != static_cast<int>(sizeof(shape)))
    return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = shape.bmWidth;
  info.bmiHeader.biHeight = -shape.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<DWORD> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return pixels;
}

// A bitmap of that depth whose rows differ, three pixels wide so that rows need padding.
HBITMAP Sample(UINT bits) {
  const int width = 3;
  const int height = 2;
  const int stride = (width * static_cast<int>(bits) + 15) / 16 * 2;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * height);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<BYTE>(i * 37 + 11);
  return CreateBitmap(width, height, 1, bits, rows.data());
}

TEST(OleDuplicateData, CopiesABitmapsSizeDepthAndPixels) {
  for (UINT bits : {16u, 24u, 32u}) {
    SCOPED_TRACE(bits);
    HBITMAP source = Sample(bits);
    ASSERT_NE(source, nullptr);
    HBITMAP copy = reinterpret_cast<HBITMAP>(OleDuplicateData(source, CF_BITMAP, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    BITMAP a{}, b{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(source), sizeof(a), &a);
    GetObjectW(reinterpret_cast<HGDIOBJ>(copy), sizeof(b), &b);
    EXPECT_EQ(b.bmWidth, a.bmWidth);
    EXPECT_EQ(b.bmHeight, a.bmHeight);
    EXPECT_EQ(b.bmBitsPixel, a.bmBitsPixel);
    EXPECT_EQ(Pixels(copy), Pixels(source));
    DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
    DeleteObject(reinterpret_cast<HGDIOBJ>(source));
  }
}

TEST(OleDuplicateData, RefusesOtherFormatsAndHandles) {
  HBITMAP source = Sample(24);
  EXPECT_EQ(OleDuplicateData(source, 1, 0), nullptr);
  EXPECT_EQ(OleDuplicateData(nullptr, CF_BITMAP, 0), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(source));
}

TEST(ReleaseStgMedium, FreesAGdiMediumAndEmptiesIt) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = Sample(24);
  HBITMAP bitmap = medium.hBitmap;
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  EXPECT_EQ(medium.hBitmap, nullptr);
  BITMAP shape{};
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof(shape), &shape), 0);
}

}  // namespace
