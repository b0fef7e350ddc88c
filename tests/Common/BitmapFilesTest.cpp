#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/BitmapFiles.h"
#include "FreeImageReader.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

// 3x2, rows top down, padded to 16 bits: red green blue / white black grey.
const BYTE kPixels24[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0,  //
                          255, 255, 255, 0, 0, 0, 128, 128, 128, 0};

struct Header {  // a DIB header with room for 256 colour entries
  BITMAPINFOHEADER info{};
  RGBQUAD colours[256]{};
};

struct FileHeader {
  std::string bytes;
  explicit FileHeader(const std::string& path) : bytes(TestEnv::ReadFile(path)) {}
  DWORD At(size_t offset, size_t size) const {
    DWORD value = 0;
    memcpy(&value, bytes.data() + offset, size);
    return value;
  }
  DWORD Size() const { return At(2, 4); }
  DWORD Offset() const { return At(10, 4); }
  DWORD BitCount() const { return At(28, 2); }
};

std::string PathOf(const char* name) { return TestEnv::Root() + "/" + name; }

TEST(BitmapsHeaders, DepthsRoundAndNoColourTableAbove8Bits) {
  struct Case {
    int bits;
    DWORD imageSize, coloursUsed;
  } fromHandle[] = {{32, 24, 0}, {24, 24, 0}, {16, 16, 0}, {8, 8, 256}, {1, 8, 2}};
  for (const Case& c : fromHandle) {
    std::vector<BYTE> zeros(64, 0);
    HBITMAP bitmap = CreateBitmap(3, 2, 1, c.bits, zeros.data());
    Header header;
    ASSERT_EQ(FillBitmapInfoFromHandle(bitmap, &header.info), 1) << c.bits;
    EXPECT_EQ(header.info.biBitCount, c.bits);
    EXPECT_EQ(header.info.biSizeImage, c.imageSize) << c.bits;
    EXPECT_EQ(header.info.biClrUsed, c.coloursUsed) << c.bits;
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  }
  Header none;
  EXPECT_EQ(FillBitmapInfoFromHandle(nullptr, &none.info), 0);

  struct Rounded {
    int bits, depth;
    DWORD coloursUsed;
  } rounded[] = {{1, 1, 2}, {3, 4, 16}, {8, 8, 256}, {12, 24, 0}, {32, 24, 0}};
  for (const Rounded& c : rounded) {
    BITMAPINFOHEADER header{};
    ASSERT_EQ(FillBitmapInfo(5, 3, c.bits, &header), 1);
    EXPECT_EQ(header.biBitCount, c.depth) << c.bits;
    EXPECT_EQ(header.biClrUsed, c.coloursUsed) << c.bits;
    EXPECT_EQ(header.biSizeImage, 3u * ((5 * c.depth + 31) / 32) * 4) << c.bits;
  }
}

TEST(BitmapsFiles, A24BitBitmapFileOpensInAnImageLibrary) {
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, kPixels24);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  Header header;
  ASSERT_EQ(FillBitmapInfoFromHandle(bitmap, &header.info), 1);
  const std::string path = PathOf("shot.bmp");
  ASSERT_EQ(SaveBitmapToFile(Platform::Utf8ToWide(path).c_str(), &header.info, bitmap, screen), 1);
  FileHeader file(path);
  EXPECT_EQ(file.bytes.substr(0, 2), "BM");
  EXPECT_EQ(file.Offset(), 54u);
  EXPECT_EQ(file.Size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  EXPECT_EQ(file.bytes.size(), file.Size());
  FreeImageReader opened(path);
  ASSERT_TRUE(opened.Opened());
  EXPECT_EQ(opened.Width(), 3u);
  EXPECT_EQ(opened.Height(), 2u);
  EXPECT_EQ(opened.BitsPerPixel(), 24u);
  EXPECT_EQ(opened.Colour(0, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(opened.Colour(2, 0), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(opened.Colour(2, 1), (std::vector<int>{128, 128, 128}));

  const std::string screenPath = PathOf("screen.bmp");
  ASSERT_EQ(SaveBitmapAtScreenDepth(bitmap, Platform::Utf8ToWide(screenPath).c_str()), 1);
  FileHeader screenFile(screenPath);
  EXPECT_EQ(screenFile.BitCount(), 24u);  // the display's 32 bits round to 24
  EXPECT_EQ(screenFile.Size(), 54u + 24);
  FreeImageReader atScreen(screenPath);
  ASSERT_TRUE(atScreen.Opened());
  EXPECT_EQ(atScreen.Colour(1, 0), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(SaveBitmapAtScreenDepth(bitmap, L"/nonexistent-folder/x.bmp"), 0);
  DeleteDC(screen);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

TEST(BitmapsFiles, PackedDibHoldsHeaderColoursAndPixels) {
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, kPixels24);
  HGLOBAL block = CreatePackedDib(bitmap, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 40u + 256 * 4 + 2 * 4);
  const BYTE* memory = static_cast<const BYTE*>(GlobalLock(block));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(memory);
  EXPECT_EQ(header->biBitCount, 8);
  EXPECT_EQ(header->biClrUsed, 256u);
  EXPECT_EQ(header->biSizeImage, 8u);
  const auto* colours = reinterpret_cast<const RGBQUAD*>(memory + 40);
  const RGBQUAD red = colours[memory[40 + 1024 + 4]];  // top row, first pixel
  EXPECT_EQ(red.rgbRed, 255);
  EXPECT_EQ(red.rgbGreen + red.rgbBlue, 0);
  GlobalUnlock(block);
  GlobalFree(block);
  EXPECT_EQ(CreatePackedDib(nullptr, 24), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

TEST(BitmapsFiles, ARawFileStatesTheDepthItsRowsAreWrittenIn) {
  // 12 bits per pixel are written as 16-bit rows, and the header says 16.
  const std::vector<BYTE> pixels = {0x00, 0x7c, 0xe0, 0x03, 0x1f, 0x00, 0, 0,  // red green blue (5-5-5)
                                    0xff, 0x7f, 0x00, 0x00, 0x00, 0x00, 0, 0};
  const std::string path = PathOf("raw.bmp");
  ASSERT_EQ(WriteRawBitmapFile(pixels.data(), 3, 2, 12, Platform::Utf8ToWide(path).c_str()), 0);
  FileHeader file(path);
  EXPECT_EQ(file.Offset(), 54u);
  EXPECT_EQ(file.Size(), 54u + 16);
  EXPECT_EQ(file.BitCount(), 16u);
  FreeImageReader opened(path);
  ASSERT_TRUE(opened.Opened());
  EXPECT_EQ(opened.BitsPerPixel(), 16u);
  EXPECT_EQ(opened.Colour(0, 1), (std::vector<int>{255, 0, 0}));  // first row in the file is the bottom one
  EXPECT_EQ(WriteRawBitmapFile(pixels.data(), 3, 2, 12, L"/nonexistent-folder/raw.bmp"), -1);
}

TEST(BitmapsPixels, ByteOrdersConvertWholePixelsOnly) {
  const BYTE bgra[] = {1, 2, 3, 4, 5, 6, 7};
  BYTE rgb[6] = {};
  ConvertBgraToRgb(bgra, rgb, 7);
  EXPECT_EQ(std::vector<BYTE>(rgb, rgb + 6), (std::vector<BYTE>{3, 2, 1, 0, 0, 0}));
  BYTE swapped[7] = {};
  SwapRgbBgr(bgra, swapped, 7);
  EXPECT_EQ(std::vector<BYTE>(swapped, swapped + 7), (std::vector<BYTE>{3, 2, 1, 6, 5, 4, 0}));
  ConvertBgraToRgb(bgra, rgb, 3);
}

}  // namespace
