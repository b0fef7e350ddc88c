#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ImageReaders.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"
#include "printer/rasterwell/TIF.h"
#include "printer/rasterwell/TIFCommon.h"
#include "support/TestSupport.h"

namespace {

using TestImages::U16At;
using TestImages::U32At;

std::string PathOf(const std::string& name) { return TestEnv::Root() + "/" + name; }
std::wstring Wide(const std::string& path) { return Platform::Utf8ToWide(path); }

void SetBlack(Vcl::TBitmap& page, int x, int y) {
  page.ScanLine(y)[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
}

// A page with what the coders must get right: runs of every length, both colours at both row
// ends, rows equal to the one above and rows unlike it, and noise.
Vcl::TBitmap Sample(int width, int height, unsigned seed) {
  Vcl::TBitmap page(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    const int kind = y % 6;
    for (int x = 0; x < width; ++x) {
      bool black = false;
      if (kind == 0) black = x < y % 70 || x >= width - 3;
      // Not black first at single pixels: libtiff keeps room for only as many runs in a row as
      // its width rounded up to 32, one fewer than such a row of a width of that kind has.
      if (kind == 1) black = (x / (1 + y % 13)) % 2 == (y % 13 == 0 ? 1 : 0);
      if (kind == 2) black = random() % 5 == 0;
      if (kind == 3) black = x == 0 || (x > width / 3 && x < width / 3 + 2600);
      if (kind == 4) black = (x + y) % 9 < 4;
      if (kind == 5) black = y % 12 == 5;  // a whole black row, or one like the row above
      if (black) SetBlack(page, x, y);
    }
  }
  return page;
}

std::vector<uint8_t> StripOf(const std::string& bytes, uint32_t directory) {
  const uint32_t offset = U32At(bytes, directory + 2 + 7 * 12 + 8);
  const uint32_t count = U32At(bytes, directory + 142);
  return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + count);
}

TEST(TiffWriter, UncompressedPageLayout) {
  const std::string path = PathOf("plain.tif");
  Vcl::TBitmap page(1664, 2136);
  WriteTiffPage(page, Wide(path), tkUncompressed, 200, false);
  const std::string bytes = TestImages::ReadBytes(path);
  ASSERT_EQ(bytes.size(), 8u + 232 + 208 * 2136);
  EXPECT_EQ(bytes.substr(0, 4), std::string("II\x2a\0", 4));
  EXPECT_EQ(U32At(bytes, 4), 8u);
  EXPECT_EQ(U16At(bytes, 8), 17);
  EXPECT_EQ(U32At(bytes, 8 + 142), 208u * 2136);  // StripByteCounts
  EXPECT_EQ(U32At(bytes, 8 + 2 + 7 * 12 + 8), 240u);  // StripOffsets
  EXPECT_EQ(U32At(bytes, 8 + 206), 0u);  // no next directory
  EXPECT_EQ(U32At(bytes, 8 + 210), 200u);  // XResolution 200 / 1
  EXPECT_EQ(U32At(bytes, 8 + 214), 1u);
  EXPECT_EQ(bytes.substr(8 + 226, 6), std::string("\5\0\5\0\5\0", 6));
  EXPECT_EQ(bytes.find_first_not_of('\0', 240), std::string::npos);  // white rows are zeros
}

TEST(TiffWriter, AppendedPagesAreLinkedAtTheOldEnd) {
  const std::string path = PathOf("pages.tif");
  Vcl::TBitmap page(1664, 2136);
  WriteTiffPage(page, Wide(path), tkUncompressed, 200, true);
  const uint32_t end = 8 + 232 + 208 * 2136;
  WriteTiffPage(page, Wide(path), tkUncompressed, 200, true);
  std::string bytes = TestImages::ReadBytes(path);
  EXPECT_EQ(U32At(bytes, 214), end);
  EXPECT_EQ(U32At(bytes, end + 2 + 7 * 12 + 8), end + 232);
  EXPECT_EQ(TestImages::TiffDirectories(path), 2);

  // A PackBits strip of odd length puts the next directory at an odd offset.
  const std::string odd = PathOf("odd.tif");
  Vcl::TBitmap one(24, 1);
  one.ScanLine(0)[0] = 0x12;  // a lone byte and a run of two: four code bytes and the no-op
  WriteTiffPage(one, Wide(odd), tkPackBits, 300, true);
  WriteTiffPage(one, Wide(odd), tkPackBits, 300, true);
  bytes = TestImages::ReadBytes(odd);
  EXPECT_EQ(U32At(bytes, 214), 8u + 232 + 5);
  EXPECT_EQ(TestImages::TiffDirectories(odd), 2);
  TestImages::Pixels second;
  std::string error;
  ASSERT_TRUE(TestImages::ReadTiff(odd, 1, &second, &error)) << error;
  EXPECT_EQ(second, TestImages::PixelsOf(one));

  TTiffImageMapList chain;
  EXPECT_EQ(ReadTiffDirectories(Wide(odd), chain), 2);
  EXPECT_EQ(chain.front().offset, 8u + 232 + 5);  // newest first
  EXPECT_EQ(chain.front().number, 2);
  EXPECT_EQ(chain.back().nextFieldPosition, 214u);
  EXPECT_EQ(chain.front().width, 24u);
  EXPECT_EQ(chain.front().compression, 32773u);
  EXPECT_EQ(chain.front().xResolution, 300);
  EXPECT_EQ(chain.front().resolutionUnit, "not assigned");
}

TEST(TiffWriter, PackBitsRunsAndModifiedHuffmanRows) {
  const std::string packed = PathOf("runs.tif");
  WriteTiffPage(Vcl::TBitmap(2400, 1), Wide(packed), tkPackBits, 300, false);
  std::string bytes = TestImages::ReadBytes(packed);
  EXPECT_EQ(StripOf(bytes, 8), (std::vector<uint8_t>{0x81, 0x00, 0x81, 0x00, 0xD5, 0x00, 0x80}));

  // 1664 white pixels: the make-up code of 1664 (011000), the terminating code of 0 (00110101)
  // and two bits of padding, per row.
  const std::string huffman = PathOf("white.tif");
  WriteTiffPage(Vcl::TBitmap(1664, 2), Wide(huffman), tkGroup3, 200, false);
  bytes = TestImages::ReadBytes(huffman);
  EXPECT_EQ(StripOf(bytes, 8), (std::vector<uint8_t>{0x60, 0xD4, 0x60, 0xD4}));
}

TEST(TiffWriter, EveryKindDecodesToItsPixels) {
  const struct {
    int kind;
    int compression;
  } kinds[] = {{200, 1}, {201, 32773}, {202, 5}, {203, 2}, {204, 4}, {205, 32773}, {299, 32773}};
  const struct {
    int width, height;
  } sizes[] = {{1664, 60}, {1001, 37}, {3, 5}, {5608, 13}};
  for (const auto& k : kinds) {
    const std::string path = PathOf("kind" + std::to_string(k.kind) + ".tif");
    std::vector<Vcl::TBitmap> pages;
    for (const auto& s : sizes) {
      pages.push_back(Sample(s.width, s.height, static_cast<unsigned>(k.kind + s.width)));
      WriteTiffPage(pages.back(), Wide(path), k.kind, 300, true);
    }
    ASSERT_EQ(TestImages::TiffDirectories(path), 4) << k.kind;
    for (size_t i = 0; i < pages.size(); ++i) {
      TestImages::Pixels read;
      std::string error;
      ASSERT_TRUE(TestImages::ReadTiff(path, static_cast<int>(i), &read, &error)) << k.kind << ": " << error;
      EXPECT_TRUE(read == TestImages::PixelsOf(pages[i])) << "kind " << k.kind << " page " << i;
    }
    TTiffImageMapList chain;
    ReadTiffDirectories(Wide(path), chain);
    EXPECT_EQ(chain.back().compression, static_cast<uint32_t>(k.compression)) << k.kind;
    const std::string info = TestEnv::Output({"tiffinfo", path});
    EXPECT_NE(info.find("Image Width: 5608"), std::string::npos) << info;
  }
}

TEST(TiffWriter, ForeignFilesAreRefused) {
  const auto raised = [](const std::string& bytes) {
    const std::string path = PathOf("foreign.tif");
    TestEnv::WriteFile(path, bytes);
    try {
      WriteTiffPage(Vcl::TBitmap(8, 8), Wide(path), tkPackBits, 300, true);
    } catch (const Vcl::Exception& e) {
      return Platform::WideToUtf8(e.Message());
    }
    return std::string("written");
  };
  EXPECT_EQ(raised("GIF89a..."), "Unknown File format");
  EXPECT_EQ(raised(std::string("II\x2a\0\0\0\0\x80", 8)), "Tiff - Longint Conversion Error");
  // A directory whose next directory is itself.
  std::string loop("II\x2a\0\x08\0\0\0\0\0\x08\0\0\0", 14);
  EXPECT_EQ(raised(loop), "Tiff - Directory Chain Error");
  EXPECT_EQ(raised(std::string("II\x2a\0\x40\0\0\0", 8)), "Tiff - Directory Chain Error");

  // A file without a directory gets the new one linked from its header.
  const std::string bare = PathOf("bare.tif");
  TestEnv::WriteFile(bare, std::string("II\x2a\0\0\0\0\0", 8));
  WriteTiffPage(Vcl::TBitmap(8, 8), Wide(bare), tkPackBits, 300, true);
  EXPECT_EQ(TestImages::TiffDirectories(bare), 1);

  const struct {
    const char* bytes;
    size_t size;
    int format;
  } formats[] = {{"II\x2a\0", 4, 200}, {"MM\0\x2a", 4, 200}, {"GIF8", 4, 300}, {"BM\0\0", 4, 100},
                 {"\x89PNG", 4, 400}};
  for (const auto& f : formats) {
    const std::string path = PathOf("format");
    TestEnv::WriteFile(path, std::string(f.bytes, f.size));
    Vcl::TFileStream stream(Wide(path), Vcl::fmOpenRead);
    bool bigEndian = false;
    EXPECT_EQ(DetectImageFormat(stream, &bigEndian), f.format) << f.bytes;
    EXPECT_EQ(bigEndian, f.bytes[0] == 'M');
  }
}

}  // namespace
