#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "ImageReaders.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Dialogs.h"
#include "Platform/vcl/SysUtils.h"
#include "printer/rasterwell/JPGImage.h"
#include "printer/rasterwell/PngUnit.h"
#include "support/TestSupport.h"

namespace {

std::string PathOf(const std::string& name) { return TestEnv::Root() + "/" + name; }
std::wstring Wide(const std::string& path) { return Platform::Utf8ToWide(path); }

Vcl::TBitmap Checked(int width, int height) {
  Vcl::TBitmap page(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x / 7 + y / 5) % 2) page.ScanLine(y)[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
    }
  }
  return page;
}

// The luminance table an encoder writes at `quality`, as libjpeg itself scales its standard one.
std::vector<uint16_t> TableAt(int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  std::vector<uint16_t> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  jpeg_destroy_compress(&info);
  return table;
}

TEST(JpegPngWriter, JpegQualityIsHeldTo25Through90) {
  const struct {
    int asked, written;
  } cases[] = {{10, 25}, {100, 90}, {80, 80}, {25, 25}};
  for (const auto& c : cases) {
    const std::string path = PathOf("q" + std::to_string(c.asked) + ".jpg");
    SaveJpegFile(Checked(203, 61), Wide(path), c.asked);
    TestImages::Jpeg read;
    ASSERT_TRUE(TestImages::ReadJpeg(path, &read)) << c.asked;
    EXPECT_EQ(read.width, 203);
    EXPECT_EQ(read.height, 61);
    EXPECT_EQ(read.luminanceTable, TableAt(c.written)) << c.asked;
    EXPECT_NE(read.luminanceTable, TableAt(c.written == 90 ? 89 : c.written + 1)) << c.asked;
  }
}

TEST(JpegPngWriter, JpegFailureIsShownAndTheRunGoesOn) {
  std::vector<std::wstring> shown;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
    shown.push_back(request.text);
    return INT_PTR{IDOK};
  });
  SaveJpegFile(Vcl::TBitmap(), Wide(PathOf("empty.jpg")), 80);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(L"JPEG error"), std::wstring::npos);
  EXPECT_THROW(SaveJpegFile(Checked(8, 8), Wide(PathOf("missing/folder.jpg")), 80), Vcl::EFCreateError);
}

TEST(JpegPngWriter, PngIsRgbOfBlackAndWhiteWithAKeyedText) {
  const std::string path = PathOf("page.png");
  const Vcl::TBitmap page = Checked(1001, 37);
  SavePngFile(page, Wide(path));
  TestImages::Png read;
  ASSERT_TRUE(TestImages::ReadPng(path, &read));
  EXPECT_EQ(read.width, 1001);
  EXPECT_EQ(read.height, 37);
  EXPECT_EQ(read.bitDepth, 8);
  EXPECT_EQ(read.colourType, 2);  // RGB
  ASSERT_EQ(read.texts.size(), 1u);
  EXPECT_EQ(read.texts[0], (std::pair<std::string, std::string>("Software", "Rasterwell")));
  for (int y = 0; y < 37; ++y) {
    for (int x = 0; x < 1001; ++x) {
      const size_t at = (static_cast<size_t>(y) * 1001 + static_cast<size_t>(x)) * 3;
      const uint8_t level = page.IsWhite(x, y) ? 255 : 0;
      ASSERT_EQ(read.rgb[at], level) << x << "," << y;
      ASSERT_EQ(read.rgb[at + 1], level);
      ASSERT_EQ(read.rgb[at + 2], level);
    }
  }
}

TEST(JpegPngWriter, PngFailuresRaiseTheirTexts) {
  const std::string missing = PathOf("missing/page.png");
  try {
    SavePngFile(Checked(8, 8), Wide(missing));
    FAIL() << "written";
  } catch (const Vcl::Exception& e) {
    EXPECT_EQ(e.Message(), L"Error Opening File " + Wide(missing) + L"!");
  }
  EXPECT_THROW(SavePngFile(Vcl::TBitmap(), Wide(PathOf("empty.png"))), Vcl::Exception);
}

}  // namespace
