#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "TiffPages.h"
#include "Tessel/kivoshare_draw/Tif2Bmp.h"
#include "Tessel/kivoshare_draw/WhiteboardResources.h"
#include "support/TestSupport.h"

namespace {

using TestTiff::Page;
using TestTiff::WriteTiff;

// The size and the colour of the bottom-left pixel of a 24-bit BMP file.
Page ReadBmp(const std::wstring& path) {
  const std::string file = TestEnv::ReadFile(Platform::WideToUtf8(path));
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0) return Page{0, 0, 0, 0, 0};
  auto u32 = [&](size_t at) { return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 |
                                     uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24; };
  const size_t pixels = u32(10);
  return Page{u32(18), u32(22), uint8_t(file[pixels + 2]), uint8_t(file[pixels + 1]), uint8_t(file[pixels])};
}

const std::vector<Page> kScan = {{30, 20, 200, 0, 0}, {40, 25, 0, 160, 0}, {50, 30, 0, 0, 220}};

class PageImages : public ::testing::Test {
 protected:
  void SetUp() override { ::mkdir(Source("").c_str(), 0700); }
  std::vector<std::wstring> Convert(const std::string& path) {
    CTif2Bmp::Instance()->SetPath(Platform::Utf8ToWide(path));
    return CTif2Bmp::Instance()->Convert();
  }
  static std::string Source(const std::string& name) { return TestEnv::Root() + "/docs/" + name; }
  static std::wstring Output(const std::wstring& name) { return GetTempFolder(L"vaneprint") + name; }
  // A small picture saved in a format of the image library.
  static void WritePicture(const std::string& path, DWORD format) {
    std::vector<BYTE> rows(8 * 3 * 6, 0x80);
    CxImage picture;
    ASSERT_TRUE(picture.CreateFromArray(rows.data(), 8, 6, 24, 24, false));
    ASSERT_TRUE(picture.Save(Platform::Utf8ToWide(path).c_str(), format));
  }
};

TEST_F(PageImages, EveryPageOfATiffFileBecomesABmpFileInPageOrder) {
  ASSERT_TRUE(WriteTiff(Source("Scan.TIFF"), kScan));
  const std::vector<std::wstring> pages = Convert(Source("Scan.TIFF"));
  ASSERT_EQ(pages, (std::vector<std::wstring>{Output(L"Scan_001.bmp"), Output(L"Scan_002.bmp"),
                                              Output(L"Scan_003.bmp")}));
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(ReadBmp(pages[i]), kScan[i]) << i;
}

TEST_F(PageImages, APageThatCannotBeWrittenIsLeftOutAndTheOthersKeepTheirNumbers) {
  ASSERT_TRUE(WriteTiff(Source("report.tif"), kScan));
  ASSERT_EQ(::mkdir(Platform::WideToUtf8(Output(L"report_002.bmp")).c_str(), 0700), 0);
  EXPECT_EQ(Convert(Source("report.tif")),
            (std::vector<std::wstring>{Output(L"report_001.bmp"), Output(L"report_003.bmp")}));
}

TEST_F(PageImages, OtherSourcesGiveOnePageTheirOwnOrNone) {
  WritePicture(Source("a.b.png"), CXIMAGE_FORMAT_PNG);
  WritePicture(Source("camera.JPEG"), CXIMAGE_FORMAT_JPG);
  WritePicture(Source("photo.bmp"), CXIMAGE_FORMAT_BMP);
  TestEnv::WriteFile(Source("notes.txt"), "text");
  TestEnv::WriteFile(Source("broken.tif"), "no tiff at all");
  TestEnv::WriteFile(Source("noextension"), "text");
  struct Case {
    std::string source;
    std::vector<std::wstring> pages;
  };
  const std::vector<Case> cases = {
      {"a.b.png", {Output(L"a_001.bmp")}},
      {"camera.JPEG", {Output(L"camera_001.bmp")}},
      {"photo.bmp", {Platform::Utf8ToWide(Source("photo.bmp"))}},
      {"notes.txt", {}},
      {"noextension", {}},
      {"broken.tif", {}},
      {"missing.png", {}},
      {"missing.tif", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(Source(c.source)), c.pages) << c.source;
  EXPECT_EQ(ReadBmp(Output(L"a_001.bmp")), (Page{8, 6, 0x80, 0x80, 0x80}));
  // The BMP picture is shown where it is: nothing was written for it.
  EXPECT_FALSE(TestEnv::FileExists(Platform::WideToUtf8(Output(L"photo_001.bmp"))));
}

TEST_F(PageImages, KindsAndNamesFollowTheSourcePath) {
  EXPECT_EQ(CTif2Bmp::KindOf(L"C:\\x\\Scan.TIFF"), CXIMAGE_FORMAT_TIF);
  EXPECT_EQ(CTif2Bmp::KindOf(L"C:\\x\\a.b.Png"), CXIMAGE_FORMAT_PNG);
  EXPECT_EQ(CTif2Bmp::KindOf(L"C:\\x\\photo.jpg"), CXIMAGE_FORMAT_JPG);
  EXPECT_EQ(CTif2Bmp::KindOf(L"C:\\x\\photo.bmp"), CXIMAGE_FORMAT_BMP);
  EXPECT_EQ(CTif2Bmp::KindOf(L"C:\\x\\noextension"), -1);
  EXPECT_EQ(CTif2Bmp::KindOf(L""), -1);
  EXPECT_EQ(CTif2Bmp::PageImagePath(L"/t/vaneprint/", L"C:\\x\\Scan.TIFF", 3), L"/t/vaneprint/Scan_003.bmp");
  EXPECT_EQ(CTif2Bmp::PageImagePath(L"/t/", L"/home/u/a.b.png", 1), L"/t/a_001.bmp");
  EXPECT_EQ(CTif2Bmp::PageImagePath(L"/t/", L"C:\\x\\report.tif", 120), L"/t/report_120.bmp");
}

TEST_F(PageImages, ThePictureClassReadsTheChosenPageAndCountsThem) {
  ASSERT_TRUE(WriteTiff(Source("Scan.tif"), kScan));
  const std::wstring path = Platform::Utf8ToWide(Source("Scan.tif"));
  CxImage document;
  ASSERT_TRUE(document.Load(path.c_str(), CXIMAGE_FORMAT_TIF));
  EXPECT_EQ(document.GetNumFrames(), 3);
  EXPECT_EQ(document.GetWidth(), 30u);
  document.SetFrame(2);
  ASSERT_TRUE(document.Load(path.c_str(), CXIMAGE_FORMAT_UNKNOWN));
  EXPECT_EQ(document.GetWidth(), 50u);
  EXPECT_EQ(document.GetHeight(), 30u);
  CxImage copy;
  ASSERT_TRUE(copy.Copy(document));
  EXPECT_EQ(copy.GetWidth(), 50u);
  EXPECT_EQ(copy.GetNumFrames(), 3);
  document.SetFrame(3);
  EXPECT_FALSE(document.Load(path.c_str(), CXIMAGE_FORMAT_TIF));
  EXPECT_EQ(document.GetNumFrames(), 3);
  CxImage empty;
  EXPECT_FALSE(copy.Copy(empty));
  EXPECT_EQ(copy.GetWidth(), 50u);
}

// The drawing cursor comes from the resource library with the plug-in's other pictures.
TEST(PageImagesResources, TheDrawingCursorIsThePenWithItsNibAsHotSpot) {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  HCURSOR pen = LoadPenCursor();
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(LoadPenCursor(), pen);
  POINT hot{};
  ASSERT_TRUE(Platform::CursorHotSpot(pen, &hot));
  EXPECT_EQ(hot.x, 6);
  EXPECT_EQ(hot.y, 26);
  EXPECT_EQ(Platform::SystemCursorId(pen), 0);
  Platform::SetModuleFolder(L"");
}

}  // namespace
