#include <gtest/gtest.h>

#include <string>

#include "Common/FreeImageReader.h"
#include "ImageReaders.h"
#include "Platform/kernel/CodePages.h"
#include "printer/rasterwell/PCX.h"
#include "support/TestSupport.h"

namespace {

using TestImages::U16At;
using TestImages::U32At;

std::string PathOf(const std::string& name) { return TestEnv::Root() + "/" + name; }
std::wstring Wide(const std::string& path) { return Platform::Utf8ToWide(path); }

// A page with a black frame and a black diagonal.
Vcl::TBitmap Framed(int width, int height) {
  Vcl::TBitmap page(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1 || x == y) {
        page.ScanLine(y)[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
      }
    }
  }
  return page;
}

void ExpectFreeImageReads(const std::string& path, const Vcl::TBitmap& page) {
  FreeImageReader reader(path);
  ASSERT_TRUE(reader.Opened()) << path;
  ASSERT_EQ(reader.Width(), static_cast<unsigned>(page.Width()));
  ASSERT_EQ(reader.Height(), static_cast<unsigned>(page.Height()));
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      const int level = page.IsWhite(x, y) ? 255 : 0;
      ASSERT_EQ(reader.Colour(x, y), (std::vector<int>{level, level, level})) << path << " " << x << "," << y;
    }
  }
}

TEST(PcxDcxWriter, WhitePageLayout) {
  const std::string path = PathOf("white.pcx");
  WritePcxFile(Wide(path), Vcl::TBitmap(1664, 2136));
  const std::string bytes = TestImages::ReadBytes(path);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0a\x05\x01\x01", 4));
  EXPECT_EQ(U16At(bytes, 8), 1663);
  EXPECT_EQ(U16At(bytes, 10), 2135);
  EXPECT_EQ(U16At(bytes, 12), 1664);
  EXPECT_EQ(U16At(bytes, 14), 2136);
  EXPECT_EQ(bytes.substr(16, 6), std::string("\0\0\0\xff\xff\xff", 6));  // black, then white
  EXPECT_EQ(bytes[65], 1);
  EXPECT_EQ(U16At(bytes, 66), 208);
  EXPECT_EQ(U16At(bytes, 68), 1);
  const std::string row("\xff\xff\xff\xff\xff\xff\xd3\xff", 8);
  ASSERT_EQ(bytes.size(), 128 + 8 * 2136 + 769u);
  for (size_t y = 0; y < 2136; ++y) ASSERT_EQ(bytes.substr(128 + 8 * y, 8), row) << y;
  const std::string trailer = bytes.substr(128 + 8 * 2136);
  EXPECT_EQ(trailer[0], 12);
  EXPECT_EQ(trailer.substr(1, 6), std::string("\0\0\0\xff\xff\xff", 6));
  EXPECT_EQ(trailer.find_first_not_of('\0', 7), std::string::npos);  // the other entries black
  ExpectFreeImageReads(path, Vcl::TBitmap(1664, 2136));
}

TEST(PcxDcxWriter, SingleBytesAndRuns) {
  Vcl::TBitmap page(40, 1);
  const BYTE row[5] = {0x40, 0xC5, 0x00, 0x00, 0xC0};
  std::copy(row, row + 5, page.ScanLine(0));
  const std::string path = PathOf("bytes.pcx");
  WritePcxFile(Wide(path), page);
  EXPECT_EQ(TestImages::ReadBytes(path).substr(128, 7), std::string("\x40\xc1\xc5\xc2\x00\xc1\xc0", 7));

  const Vcl::TBitmap framed = Framed(203, 77);  // a width that is not a multiple of 8
  WritePcxFile(Wide(PathOf("framed.pcx")), framed);
  ExpectFreeImageReads(PathOf("framed.pcx"), framed);
}

TEST(PcxDcxWriter, DcxListsEachPageItsOffset) {
  const std::string dcx = PathOf("job.dcx");
  CreateDcxFile(Wide(dcx));
  std::vector<Vcl::TBitmap> pages = {Framed(64, 20), Framed(203, 77), Framed(1664, 30)};
  std::vector<uint32_t> offsets;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string pcx = PathOf("page" + std::to_string(i) + ".pcx");
    WritePcxFile(Wide(pcx), pages[i]);
    offsets.push_back(AppendFileData(Wide(dcx), Wide(pcx)));
    EXPECT_TRUE(AddDcxPage(Wide(dcx), offsets.back()));
  }
  const std::string bytes = TestImages::ReadBytes(dcx);
  EXPECT_EQ(U32At(bytes, 0), 987654321u);
  const size_t size0 = TestImages::ReadBytes(PathOf("page0.pcx")).size();
  const size_t size1 = TestImages::ReadBytes(PathOf("page1.pcx")).size();
  EXPECT_EQ(offsets, (std::vector<uint32_t>{4100, static_cast<uint32_t>(4100 + size0),
                                            static_cast<uint32_t>(4100 + size0 + size1)}));
  for (size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(U32At(bytes, 4 + 4 * slot), offsets[slot]);
  EXPECT_EQ(U32At(bytes, 16), 0u);
  for (size_t i = 0; i < pages.size(); ++i) {
    const size_t end = i + 1 < offsets.size() ? offsets[i + 1] : bytes.size();
    const std::string page = PathOf("extracted" + std::to_string(i) + ".pcx");
    TestEnv::WriteFile(page, bytes.substr(offsets[i], end - offsets[i]));
    ExpectFreeImageReads(page, pages[i]);
  }
}

TEST(PcxDcxWriter, The1025thPageIsNotListed) {
  const std::string dcx = PathOf("full.dcx");
  CreateDcxFile(Wide(dcx));
  for (uint32_t page = 1; page <= 1024; ++page) ASSERT_TRUE(AddDcxPage(Wide(dcx), 4100 + page)) << page;
  EXPECT_FALSE(AddDcxPage(Wide(dcx), 99999));
  const std::string bytes = TestImages::ReadBytes(dcx);
  EXPECT_EQ(bytes.size(), 4100u);
  EXPECT_EQ(U32At(bytes, 4 + 4 * 1023), 4100u + 1024);
}

}  // namespace
