#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/vcl/SysUtils.h"
#include "printer/DumpGenerator.h"
#include "printer/rasterwell/scanutil.h"
#include "support/TestSupport.h"

namespace {

using TestDump::Dump;
using TestDump::InkRow;

// Reads the pages of a dump one call at a time, as the print processor does.
class PageReader {
 public:
  explicit PageReader(const Dump& dump, bool noMargin = false) : noMargin_(noMargin) {
    path_ = TestEnv::Root() + "/dump" + std::to_string(++count_) + ".tmp";
    dump.Save(path_);
    TDumpHeader header;
    EXPECT_TRUE(ReadDumpHeader(Wide(), &header));
    pages_ = std::make_unique<TDumpPages>(header, LookupPaperSize(header.paperCode, header.resolution,
                                                                  header.orientation));
  }
  TPageResult Next() { return pages_->ReadDumpPage(Wide(), position_, page_, noMargin_); }
  TDumpPages& Pages() { return *pages_; }
  const Vcl::TBitmap& Bitmap() const { return page_; }
  uint32_t Position() const { return position_; }

 private:
  std::wstring Wide() const { return Platform::Utf8ToWide(path_); }
  static int count_;
  bool noMargin_;
  std::string path_;
  std::unique_ptr<TDumpPages> pages_;
  Vcl::TBitmap page_;
  uint32_t position_ = 0;
};
int PageReader::count_ = 0;

const int kA4Bytes = 2448 / 8;  // a row of A4 portrait at 300

bool AllWhite(const Vcl::TBitmap& bitmap, int row) {
  for (int x = 0; x < bitmap.Width(); ++x) {
    if (!bitmap.IsWhite(x, row)) return false;
  }
  return true;
}

TEST(PrintDump, PaperTablesGiveEachResolutionItsGeometry) {
  const struct {
    const char* paper;
    int resolution;
    const char* orientation;
    int width, height, rowLimit;
  } cases[] = {
      {"A004", 300, "PORT", 2448, 3490, 3480},  // portrait: the height gets 10 more rows
      {"A004", 300, "LAND", 3480, 2448, 3480},
      {"A004", 100, "PORT", 816, 1170, 1160},   // table 1 divided by 3
      {"LT01", 200, "PORT", 1664, 2146, 2136},
      {"1011", 200, "LAND", 2100, 1728, 2100},
      {"A004", 210, "PORT", 1600, 1148, 1600},  // table 3: table 2 halved, as the table stands
      {"A004", 210, "LAND", 1600, 1148, 1600},
      {"A002", 200, "PORT", 0, 10, 0},          // not in table 2
      {"a004", 300, "PORT", 0, 10, 0},          // codes are compared exactly
      {"A004", 150, "LAND", 0, 0, 0},           // no table for 150
  };
  for (const auto& c : cases) {
    const TPageGeometry g = LookupPaperSize(c.paper, c.resolution, c.orientation);
    EXPECT_EQ(g.width, c.width) << c.paper << " " << c.resolution << " " << c.orientation;
    EXPECT_EQ(g.height, c.height) << c.paper << " " << c.resolution << " " << c.orientation;
    EXPECT_EQ(g.rowLimit, c.rowLimit) << c.paper << " " << c.resolution << " " << c.orientation;
  }
  EXPECT_FALSE(LookupPaperSize("A002", 200, "PORT").Usable());
}

TEST(PrintDump, OnePageDumpHasNoSecondPage) {
  PageReader reader(Dump("PORT", "A004", 300).Row(InkRow(kA4Bytes, 0, 8)).Rows(2, kA4Bytes, 0).Page());
  ASSERT_EQ(reader.Next(), prPage);
  EXPECT_EQ(reader.Bitmap().Width(), 2448);
  EXPECT_EQ(reader.Bitmap().Height(), 3);  // without margin cutting: the rows the page delivered
  EXPECT_FALSE(reader.Bitmap().IsWhite(0, 0));
  EXPECT_TRUE(reader.Bitmap().IsWhite(8, 0));
  EXPECT_TRUE(AllWhite(reader.Bitmap(), 1));
  EXPECT_EQ(reader.Next(), prNoPage);
  EXPECT_EQ(reader.Next(), prNoPage);
}

TEST(PrintDump, PageWithItsOwnHeaderReadsAlike) {
  PageReader reader(Dump("PORT", "A004", 300)
                        .Rows(2, kA4Bytes, 0).Page()
                        .Header().Row(InkRow(kA4Bytes, 16, 24)).Rows(3, kA4Bytes, 0).Page()
                        .Row(InkRow(kA4Bytes, 16, 24)).Rows(3, kA4Bytes, 0).Page());
  ASSERT_EQ(reader.Next(), prPage);
  for (int page = 2; page <= 3; ++page) {
    ASSERT_EQ(reader.Next(), prPage) << page;
    EXPECT_EQ(reader.Bitmap().Height(), 4) << page;
    EXPECT_FALSE(reader.Bitmap().IsWhite(16, 0)) << page;
    EXPECT_TRUE(reader.Bitmap().IsWhite(15, 0)) << page;
  }
  EXPECT_EQ(reader.Next(), prNoPage);
}

TEST(PrintDump, MovesBecomeBlankRowsByResolution) {
  const struct {
    const char* paper;
    int resolution;
    int rows;
  } cases[] = {{"A004", 300, 150}, {"A004", 100, 50}, {"A004", 210, 75}, {"A004", 200, 150}};
  for (const auto& c : cases) {
    const int bytes = LookupPaperSize(c.paper, c.resolution, "PORT").BytesPerRow();
    PageReader reader(Dump("PORT", c.paper, c.resolution).Move(150).Row(InkRow(bytes, 0, 1)).Page());
    ASSERT_EQ(reader.Next(), prPage) << c.resolution;
    const Vcl::TBitmap& page = reader.Bitmap();
    EXPECT_EQ(page.Height(), c.rows + 1) << c.resolution;
    EXPECT_TRUE(AllWhite(page, c.rows - 1)) << c.resolution;
    EXPECT_FALSE(page.IsWhite(0, c.rows)) << c.resolution;
  }
  EXPECT_EQ(BlankRowsForMove(150, 150), 75);
  EXPECT_EQ(BlankRowsForMove(150, 123), 150);  // an unknown code counts the number as rows
}

TEST(PrintDump, LandscapePagesArePaddedOrCutToThePaper) {
  const int bytes = 3480 / 8;
  PageReader shortPage(Dump("LAND", "A004", 300).Rows(10, bytes, 0xFF).Page());
  ASSERT_EQ(shortPage.Next(), prPage);
  EXPECT_EQ(shortPage.Bitmap().Width(), 3480);
  EXPECT_EQ(shortPage.Bitmap().Height(), 2448);
  EXPECT_FALSE(shortPage.Bitmap().IsWhite(3479, 9));
  EXPECT_TRUE(AllWhite(shortPage.Bitmap(), 10));
  EXPECT_TRUE(AllWhite(shortPage.Bitmap(), 2447));

  PageReader longPage(Dump("LAND", "A004", 300).Rows(2500, bytes, 0xFF).Page());
  ASSERT_EQ(longPage.Next(), prPage);
  EXPECT_EQ(longPage.Bitmap().Height(), 2448);
  EXPECT_FALSE(longPage.Bitmap().IsWhite(0, 2447));
  EXPECT_EQ(longPage.Next(), prNoPage);
}

TEST(PrintDump, RowsBeyondTheRowLimitBeginTheNextPage) {
  // Row limit 3480 + 50: the page takes 3531 rows, the other 19 and "PAGE" are a page of their own.
  PageReader reader(Dump("PORT", "A004", 300).Rows(3550, kA4Bytes, 0x01).Page());
  ASSERT_EQ(reader.Next(), prPage);
  EXPECT_EQ(reader.Bitmap().Height(), 3531);
  ASSERT_EQ(reader.Next(), prPage);
  EXPECT_EQ(reader.Bitmap().Height(), 19);
  EXPECT_EQ(reader.Next(), prNoPage);
}

TEST(PrintDump, MarginCuttingKeepsTheInkedArea) {
  const struct {
    const char* name;
    int firstPixel, lastPixel;
    int left, width;
  } cases[] = {
      {"ink in the first byte column", 3, 4, 0, 8},
      {"ink in the last byte column", 2447, 2448, kA4Bytes - 1, 8},
      {"ink in between", 100, 120, 12, 24},
  };
  for (const auto& c : cases) {
    PageReader reader(Dump("PORT", "A004", 300)
                          .Move(40)  // the top margin
                          .Row(InkRow(kA4Bytes, c.firstPixel, c.lastPixel))
                          .Rows(1, kA4Bytes, 0)
                          .Row(InkRow(kA4Bytes, c.firstPixel, c.lastPixel))
                          .Move(3480 - 43)  // down to the row limit: the bottom margin
                          .Page(),
                      true);
    ASSERT_EQ(reader.Next(), prPage) << c.name;
    const Vcl::TBitmap& page = reader.Bitmap();
    EXPECT_EQ(page.Width(), c.width) << c.name;
    EXPECT_EQ(page.Height(), 3) << c.name;  // neither margin became rows
    EXPECT_FALSE(page.IsWhite(c.firstPixel - c.left * 8, 0)) << c.name;
    EXPECT_TRUE(AllWhite(page, 1)) << c.name;
    EXPECT_FALSE(page.IsWhite(c.lastPixel - 1 - c.left * 8, 2)) << c.name;
  }
}

TEST(PrintDump, MarginCuttingSkipsAnInklessPage) {
  PageReader reader(Dump("PORT", "A004", 300)
                        .Row(InkRow(kA4Bytes, 0, 8)).Page()
                        .Move(100).Rows(5, kA4Bytes, 0).Page()
                        .Row(InkRow(kA4Bytes, 8, 16)).Page(),
                    true);
  EXPECT_EQ(reader.Next(), prPage);
  EXPECT_EQ(reader.Next(), prBlankPage);
  ASSERT_EQ(reader.Next(), prPage);
  EXPECT_EQ(reader.Bitmap().Width(), 8);
  EXPECT_EQ(reader.Next(), prNoPage);
}

TEST(PrintDump, BrokenMovesEndThePageOrTheRun) {
  PageReader unfinished(Dump("PORT", "A004", 300).Row(InkRow(kA4Bytes, 0, 8)).Raw("D\x1b*p12"));
  ASSERT_EQ(unfinished.Next(), prPage);
  EXPECT_EQ(unfinished.Bitmap().Height(), 1);
  EXPECT_EQ(unfinished.Next(), prNoPage);

  for (const char* digits : {"1x", "", "-5", "99999999999999999999"}) {
    PageReader broken(Dump("PORT", "A004", 300).Move(std::string(digits)).Page());
    EXPECT_THROW(broken.Next(), Vcl::EConvertError) << digits;
  }
}

TEST(PrintDump, MapStretchLetsBlackWinWhenShrinking) {
  PageReader reader(Dump("PORT", "A004", 300).Row(InkRow(kA4Bytes, 5, 6)).Rows(99, kA4Bytes, 0).Page());
  reader.Pages().SetMap(2448 / 4, 25);  // 4 x 4 source pixels per pixel
  ASSERT_EQ(reader.Next(), prPage);
  const Vcl::TBitmap& page = reader.Bitmap();
  EXPECT_EQ(page.Width(), 612);
  EXPECT_EQ(page.Height(), 25);
  EXPECT_FALSE(page.IsWhite(1, 0));  // one black pixel of sixteen
  EXPECT_TRUE(page.IsWhite(0, 0));
  EXPECT_TRUE(page.IsWhite(2, 0));
  EXPECT_TRUE(AllWhite(page, 1));

  Vcl::TBitmap small(2, 2), large(6, 4);
  small.ScanLine(0)[0] = 0x7F;  // the top left pixel black
  large.StretchDraw(small);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(large.IsWhite(x, y), !(x < 3 && y < 2)) << x << "," << y;
  }
}

}  // namespace
