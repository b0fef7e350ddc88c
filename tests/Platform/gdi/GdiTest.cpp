#include <gtest/gtest.h>

#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Kernel.h"

namespace {

// A 3x2 bitmap, rows top down: red green blue / white black grey (BGR bytes, rows padded to 16 bits).
const BYTE kPixels[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0,  //
                        255, 255, 255, 0, 0, 0, 128, 128, 128, 0};

struct Dib {
  explicit Dib(int bits) : info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) {
    header().biSize = sizeof(BITMAPINFOHEADER);
    header().biWidth = 3;
    header().biHeight = 2;
    header().biPlanes = 1;
    header().biBitCount = static_cast<WORD>(bits);
    stride = ((3 * bits + 31) / 32) * 4;
    pixels.assign(stride * 2, 0xAA);
  }
  BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
  BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
  const RGBQUAD* colours() { return bmi()->bmiColors; }
  const BYTE* Row(int bottomUpRow) { return pixels.data() + bottomUpRow * stride; }
  std::vector<BYTE> info;
  std::vector<BYTE> pixels;
  size_t stride;
};

TEST(BitmapsGdi, ABitmapTellsItsDepthAndGivesDibsOfEveryDepth) {
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, kPixels);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmWidthBytes, 10);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);

  Dib rgb(24);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rgb.pixels.data(), rgb.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(std::vector<BYTE>(rgb.Row(0), rgb.Row(0) + 12),
            (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));  // bottom row first, padded
  EXPECT_EQ(std::vector<BYTE>(rgb.Row(1), rgb.Row(1) + 9), std::vector<BYTE>(kPixels, kPixels + 9));

  Dib wide(32);
  ASSERT_EQ(GetDIBits(screen, bitmap, 1, 1, wide.pixels.data(), wide.bmi(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(std::vector<BYTE>(wide.Row(0), wide.Row(0) + 12),
            (std::vector<BYTE>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));

  Dib high(16);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, high.pixels.data(), high.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(high.Row(1)[0] | (high.Row(1)[1] << 8), 0x7c00);  // red in 5-5-5
  EXPECT_EQ(high.Row(1)[4] | (high.Row(1)[5] << 8), 0x001f);  // blue

  Dib mono(1);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, mono.pixels.data(), mono.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(mono.colours()[1].rgbRed, 255);
  EXPECT_EQ(mono.Row(0)[0], 0xA0);  // white, black, grey (nearer to white)

  Dib indexed(8);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, indexed.pixels.data(), indexed.bmi(), DIB_RGB_COLORS), 2);
  const RGBQUAD red = indexed.colours()[indexed.Row(1)[0]];
  EXPECT_EQ(red.rgbRed, 255);
  EXPECT_EQ(red.rgbGreen + red.rgbBlue, 0);

  indexed.header().biBitCount = 12;
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, indexed.pixels.data(), indexed.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, rgb.pixels.data(), rgb.bmi(), DIB_RGB_COLORS), 0);
  DeleteDC(screen);
}

TEST(BitmapsGdi, ContextsHaveTheDepthOfTheirDevice) {
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), 32);
  HBITMAP screenBitmap = CreateCompatibleBitmap(screen, 4, 4);
  BITMAP bm{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(screenBitmap), sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);

  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);  // a fresh memory context is monochrome
  HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(screenBitmap));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 32);
  EXPECT_EQ(SelectObject(memory, old), reinterpret_cast<HGDIOBJ>(screenBitmap));

  HPALETTE stock = reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectPalette(screen, stock, FALSE), stock);
  EXPECT_EQ(RealizePalette(screen), 0u);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(screenBitmap)));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(screenBitmap)));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(screen));
  EXPECT_EQ(CreateDCW(L"PRINTER", nullptr, nullptr, nullptr), nullptr);
}

TEST(BitmapsGdi, GlobalBlocksAreZeroedAndFreedOnce) {
  HGLOBAL block = GlobalAlloc(GHND, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 100u);
  const BYTE* memory = static_cast<const BYTE*>(GlobalLock(block));
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(std::vector<BYTE>(memory, memory + 100), std::vector<BYTE>(100, 0));
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalLock(block), nullptr);
}

}  // namespace
