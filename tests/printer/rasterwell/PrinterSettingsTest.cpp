#include <gtest/gtest.h>

#include <string>

#include "PrinterFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "printer/rasterwell/vaneUtility.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

class PrinterSettings : public PrinterFixture {
 protected:
  TPrinterStore Ini() const { return {ssIni, W(IniPath())}; }
  TPrinterStore Registry() const { return {ssRegistry, kPrinterBaseKey}; }
};

TEST_F(PrinterSettings, SinglePageNamesCountOn) {
  // The INI's default folder "C:\VANEPRINT\Images\" is no folder here: the temporary folder's.
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 0), W(ImagesFolder() + "VANE1.BMP"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 0), W(ImagesFolder() + "VANE2.BMP"));
  EXPECT_EQ(PrinterFixture::Ini(L"NEXT_IMAGE_FILE_COUNT"), L"3");
  EXPECT_TRUE(TestEnv::FileExists(ImagesFolder()));

  const std::string chosen = Folder() + "/scans";
  TestEnv::WriteFile(chosen + "/keep", "");
  SetIni(L"IMAGE_OUTPUT_PATH", W(chosen));
  SetIni(L"IMAGE_FILE_PREFIX", L"job");
  SetIni(L"FILE_MASK", L"pa4");
  EXPECT_EQ(BuildOutputFileName(Ini(), 500, 0), W(chosen + "/job0003.JPG"));
}

TEST_F(PrinterSettings, NumberMasks) {
  const struct {
    const wchar_t* mask;
    int number;
    const wchar_t* digits;
  } cases[] = {{L"PA", 7, L"7"},       {L"pa4", 7, L"0007"},     {L"PA3", 12, L"012"}, {L"Pa6", 7, L"000007"},
               {L"PA5", 123456, L"123456"}, {L"VANE1", 7, L"7"}, {L"PA7", 7, L"7"},    {L"", 42, L"42"}};
  for (const auto& c : cases) EXPECT_EQ(FormatImageNumber(c.mask, c.number), c.digits) << c.mask;
}

TEST_F(PrinterSettings, MultipageNamesWaitForTheEndOfTheJob) {
  EXPECT_EQ(BuildOutputFileName(Ini(), 220, 0), W(ImagesFolder() + "VANE.TIF"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 220, 0), W(ImagesFolder() + "VANE.TIF"));
  EXPECT_EQ(PrinterFixture::Ini(L"NEXT_IMAGE_FILE_COUNT"), L"<missing>");
  SetIni(L"NEXT_IMAGE_FILE_COUNT", L"2");  // as the end of that job leaves it
  EXPECT_EQ(BuildOutputFileName(Ini(), 221, 0), W(ImagesFolder() + "VANE2.TIF"));
  SetIni(L"NEXT_IMAGE_FILE_COUNT", L"-3");  // counts as 0
  EXPECT_EQ(BuildOutputFileName(Ini(), 121, 0), W(ImagesFolder() + "VANE.DCX"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 0), W(ImagesFolder() + "VANE1.BMP"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 2), W(ImagesFolder() + "VANE2.BMP"));  // read, not counted
  EXPECT_EQ(PrinterFixture::Ini(L"NEXT_IMAGE_FILE_COUNT"), L"2");
}

TEST_F(PrinterSettings, TheDialogAsksForTheFirstPageOnly) {
  std::vector<Platform::FileDialogRequest> asked;
  std::wstring answer = W(Folder() + "/chosen/scan.png");
  TestEnv::WriteFile(Folder() + "/chosen/keep", "");
  Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest& request, std::wstring& chosen) {
    asked.push_back(request);
    chosen = answer;
    return !answer.empty();
  });
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 1), W(Folder() + "/chosen/scan.png1.BMP"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, L"GetSaveFileName");
  EXPECT_EQ(asked[0].initial, L"VANE");
  ASSERT_EQ(asked[0].filters.size(), 1u);
  EXPECT_EQ(asked[0].filters[0].first, L"BMP File");
  EXPECT_EQ(asked[0].filters[0].second, L"*.bmp");
  EXPECT_EQ(asked[0].filterIndex, 1u);
  EXPECT_EQ(PrinterFixture::Ini(L"IMAGE_OUTPUT_PATH", L"IMAGE_OUTPUT"), W(Folder() + "/chosen/"));
  EXPECT_EQ(PrinterFixture::Ini(L"IMAGE_FILE_PREFIX", L"IMAGE_OUTPUT"), L"scan.png");

  SetIni(L"PAGE_NUMBER", L"1");  // the job's first page is written
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 1), W(Folder() + "/chosen/scan.png2.BMP"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 220, 1), W(Folder() + "/chosen/scan.png.TIF"));
  EXPECT_EQ(asked.size(), 1u);

  SetIni(L"PAGE_NUMBER", L"0");
  answer.clear();  // cancelled
  EXPECT_EQ(BuildOutputFileName(Ini(), 101, 1), L"");
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(PrinterSettings, RegistryStoreReadsTheUserThenTheMachine) {
  EXPECT_EQ(ChooseSettingsStore().kind, ssIni);
  EXPECT_EQ(ChooseSettingsStore().location, W(IniPath()));
  SetRegistry(true, L"Image_Output", L"IMAGE_FILE_PREFIX", L"machine");
  SetRegistry(true, L"Image_Output", L"FILE_MASK", L"PA3");
  SetRegistry(true, L"Image_Output", L"Jpeg_Quality", L"77");
  SetRegistry(false, L"Image_Output", L"Jpeg_Quality", L"fast");
  EXPECT_EQ(ChooseSettingsStore().kind, ssRegistry);
  EXPECT_EQ(LoadSettingInt(Registry(), L"IMAGE_OUTPUT", 80, L"JPEG_QUALITY"), 80);  // the user's text is no number
  EXPECT_EQ(LoadSettingInt(Registry(), L"Image_Output", 101, L"IMAGE_OUTPUT_FORMAT"), 101);
  // No folder and no prefix for the user: the temporary folder and the machine's prefix.
  EXPECT_EQ(BuildOutputFileName(Registry(), 101, 0), W(ImagesFolder() + "machine001.BMP"));
  EXPECT_EQ(BuildOutputFileName(Registry(), 110, 0), W(ImagesFolder() + "machine002.GIF"));
  EXPECT_EQ(UserRegistry(L"Image_Output", L"NEXT_IMAGE_FILE_COUNT"), L"3");  // written for the user
  SetRegistry(false, L"Image_Output", L"IMAGE_FILE_PREFIX", L"mine");
  EXPECT_EQ(BuildOutputFileName(Registry(), 130, 0), W(ImagesFolder() + "mine003.GIF"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 110, 0), W(ImagesFolder() + "VANE1.WMF"));
  EXPECT_EQ(BuildOutputFileName(Ini(), 130, 0), W(ImagesFolder() + "VANE2.EMF"));
}

TEST_F(PrinterSettings, ExtensionsAndFilters) {
  const struct {
    int format;
    const wchar_t *ini, *registry, *filter;
  } cases[] = {{100, L".DIB", L".DIB", L"DIB File|*.dib|"},
               {120, L".PCX", L".PCX", L"PCX File|*.pcx|"},
               {121, L".DCX", L".DCX", L"DCX File|*.dcx|"},
               {202, L".TIF", L".TIF", L""},
               {224, L".TIF", L".TIF", L"TIF File(Multipage, Group4)|*.tif|"},
               {299, L".TIF", L".TIF", L""},
               {300, L".GIF", L".GIF", L""},
               {400, L".PNG", L".PNG", L"PNG File|*.png|"},
               {600, L".PDF", L".PDF", L""},
               {995, L".TXT", L".TXT", L"TXT File|*.txt|"},
               {777, L".GIF", L".GIF", L""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExtensionOf(ssIni, c.format), c.ini) << c.format;
    EXPECT_EQ(ExtensionOf(ssRegistry, c.format), c.registry) << c.format;
    EXPECT_EQ(SaveDialogFilter(c.format), c.filter) << c.format;
  }
  for (int format : {121, 220, 224, 991}) EXPECT_TRUE(IsMultipageName(format)) << format;
  for (int format : {120, 200, 225, 990}) EXPECT_FALSE(IsMultipageName(format)) << format;
}

}  // namespace
