#include <gtest/gtest.h>

#include <string>

#include "Common/FreeImageReader.h"
#include "ImageReaders.h"
#include "PrinterFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "printer/rasterwell/rasterwell.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

class PrintProcessor : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    classroom_ = Receiver(L"WQ-PD Classroom");
    assistant_ = Receiver(L"WQ-PD Assistant");
  }
  // Runs a job on the dump in this process; message boxes are answered and kept.
  int Print(const std::string& dump) {
    Platform::ScopedDialogHook hook([this](const Platform::DialogRequest& request) {
      boxes_.push_back(request.text);
      return INT_PTR{IDOK};
    });
    job_ = std::make_unique<TPrintJob>(W(dump));
    return job_->Run();
  }
  std::string Notified(const std::string& path) { return "0|" + std::to_string(path.size() + 1) + "|" + path; }

  HWND classroom_ = nullptr;
  HWND assistant_ = nullptr;
  std::unique_ptr<TPrintJob> job_;
  std::vector<std::wstring> boxes_;
};

TEST_F(PrintProcessor, ADumpWithoutPagesGivesNoImage) {
  const std::string dump = SaveDump(TestDump::Dump("PORT", "A004", 300));
  SetIni(L"Page_Number", L"5");
  EXPECT_EQ(Print(dump), rwDone);
  EXPECT_EQ(Ini(L"PAGE_NUMBER"), L"0");
  EXPECT_EQ(job_->Statuses(), (std::vector<std::wstring>{L"converting ", L"Print job is completed."}));
  EXPECT_TRUE(Received(classroom_).empty());
  EXPECT_FALSE(TestEnv::FileExists(ImagesFolder()));
  EXPECT_FALSE(TestEnv::FileExists(dump));

  // With the registry store no client application is started either.
  const std::string record = Folder() + "/args.txt";
  SetRegistry(true, L"AFTER_PRINT", L"CLIENTAPP_TITLE", L"Tessel Test Client");
  SetRegistry(true, L"AFTER_PRINT", L"CLIENTAPP_EXE",
              W(TestEnv::TestBinDir() + "/printer/rasterwell/ArgsRecorder " + record + " %1"));
  EXPECT_EQ(Print(SaveDump(TestDump::Dump("LAND", "A004", 300))), rwDone);
  EXPECT_EQ(UserRegistry(L"Image_Output", L"Page_Number"), L"0");
  EXPECT_FALSE(TestEnv::FileExists(record));
}

TEST_F(PrintProcessor, ThreePagesBecomeThreeBitmapsAndOneNotification) {
  const std::string dump = SaveDump(PagesDump(3));
  EXPECT_EQ(Print(dump), rwDone);
  for (int page = 1; page <= 3; ++page) {
    FreeImageReader bmp(ImagesFolder() + "VANE" + std::to_string(page) + ".BMP");
    ASSERT_TRUE(bmp.Opened()) << page;
    EXPECT_EQ(bmp.Width(), 2448u);
    EXPECT_EQ(bmp.Height(), 155u + 10 * (page - 1));
    EXPECT_EQ(bmp.Colour(8 * (page - 1), 100 + 10 * (page - 1)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(bmp.Colour(8 * (page - 1), 99 + 10 * (page - 1)), (std::vector<int>{255, 255, 255}));
  }
  const std::string first = ImagesFolder() + "VANE1.BMP";
  EXPECT_EQ(Received(classroom_), (std::vector<std::string>{Notified(first)}));
  EXPECT_EQ(Received(assistant_), (std::vector<std::string>{Notified(first)}));
  EXPECT_EQ(Ini(L"Page_Number"), L"0");
  EXPECT_EQ(Ini(L"First_Image_File_This_Session"), W(first));
  EXPECT_EQ(Ini(L"NEXT_IMAGE_FILE_COUNT"), L"4");
  const std::vector<std::wstring> expected = {
      L"Checking data for page 1", L"converting " + W(first),
      L"Checking data for page 2", L"converting " + W(ImagesFolder() + "VANE2.BMP"),
      L"Checking data for page 3", L"converting " + W(ImagesFolder() + "VANE3.BMP"),
      L"converting " + W(ImagesFolder() + "VANE3.BMP"), L"Print job is completed."};
  EXPECT_EQ(job_->Statuses(), expected);
  EXPECT_FALSE(TestEnv::FileExists(dump));
}

TEST_F(PrintProcessor, MultipageJobsCountAtTheirEnd) {
  const struct {
    int format;
    const char* first;
    const char* second;
    const wchar_t* count;
  } cases[] = {{121, "VANE.DCX", "VANE2.DCX", L"3"}, {220, "VANE.TIF", "VANE2.TIF", L"3"},
               {225, "VANE1.TIF", "VANE3.TIF", L"5"}};
  for (const auto& c : cases) {
    const std::string folder = Folder() + "/" + std::to_string(c.format) + "/";
    TestEnv::WriteFile(folder + "keep", "");
    SetIni(L"IMAGE_OUTPUT_PATH", W(folder));
    SetIni(L"IMAGE_OUTPUT_FORMAT", std::to_wstring(c.format));
    RemoveIni(L"NEXT_IMAGE_FILE_COUNT");
    ASSERT_EQ(Print(SaveDump(PagesDump(2))), rwDone) << c.format;
    if (c.format != 225) {
      EXPECT_EQ(Ini(L"NEXT_IMAGE_FILE_COUNT"), L"2") << c.format;  // a missing count is 1
    }
    ASSERT_EQ(Print(SaveDump(PagesDump(2))), rwDone) << c.format;
    EXPECT_EQ(Ini(L"NEXT_IMAGE_FILE_COUNT"), c.count) << c.format;
    EXPECT_TRUE(TestEnv::FileExists(folder + c.first)) << c.format;
    EXPECT_TRUE(TestEnv::FileExists(folder + c.second)) << c.format;
  }
  EXPECT_EQ(TestImages::TiffDirectories(Folder() + "/220/VANE.TIF"), 2);
  EXPECT_EQ(TestImages::TiffDirectories(Folder() + "/225/VANE1.TIF"), 1);
  TestImages::Pixels page;
  std::string error;
  ASSERT_TRUE(TestImages::ReadTiff(Folder() + "/220/VANE2.TIF", 1, &page, &error)) << error;
  EXPECT_EQ(page.height, 165);
  const std::string dcx = TestImages::ReadBytes(Folder() + "/121/VANE.DCX");
  EXPECT_EQ(TestImages::U32At(dcx, 4), 4100u);
  EXPECT_NE(TestImages::U32At(dcx, 8), 0u);
  EXPECT_EQ(TestImages::U32At(dcx, 12), 0u);
  EXPECT_TRUE(TestEnv::FileExists(Folder() + "/jobs/vanebwpnt.tmp"));
}

TEST_F(PrintProcessor, EachFormatWritesItsFile) {
  const struct {
    int format;
    const char* name;
    const char* magic;
  } cases[] = {{100, "VANE1.DIB", "BM"}, {120, "VANE2.PCX", "\x0a\x05"}, {204, "VANE3.TIF", "II"},
               {300, "VANE4.GIF", "GIF8"}, {400, "VANE5.PNG", "\x89PNG"}, {500, "VANE6.JPG", "\xff\xd8"},
               {777, "VANE7.GIF", "BM"}};
  for (const auto& c : cases) {
    SetIni(L"IMAGE_OUTPUT_FORMAT", std::to_wstring(c.format));
    ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone) << c.format;
    const std::string bytes = TestImages::ReadBytes(ImagesFolder() + c.name);
    EXPECT_EQ(bytes.substr(0, std::string(c.magic).size()), c.magic) << c.format;
    FreeImageReader picture(ImagesFolder() + c.name);
    ASSERT_TRUE(picture.Opened()) << c.format;
    EXPECT_EQ(picture.Width(), 2448u) << c.format;
    EXPECT_EQ(picture.Height(), 155u) << c.format;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PrintProcessor, MarginCuttingAndTheMapShapeThePages) {
  SetIni(L"No_Margin", L"1");
  SetIni(L"MAP_TO_WIDTH", L"100");
  SetIni(L"MAP_TO_HEIGHT", L"50");
  const int bytes = 2448 / 8;
  TestDump::Dump dump("PORT", "A004", 300);
  dump.Row(TestDump::InkRow(bytes, 0, 8)).Page().Move(30).Page().Row(TestDump::InkRow(bytes, 16, 24)).Page();
  ASSERT_EQ(Print(SaveDump(dump)), rwDone);
  FreeImageReader first(ImagesFolder() + "VANE1.BMP");
  ASSERT_TRUE(first.Opened());
  EXPECT_EQ(first.Width(), 100u);
  EXPECT_EQ(first.Height(), 50u);
  EXPECT_EQ(first.Colour(0, 0), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(TestEnv::FileExists(ImagesFolder() + "VANE2.BMP"));  // the inkless page was skipped
  EXPECT_FALSE(TestEnv::FileExists(ImagesFolder() + "VANE3.BMP"));
}

TEST_F(PrintProcessor, CancelEndsTheJobAndTellsNobody) {
  // The button is clicked while the status of the first page is shown.
  const std::string dump = SaveDump(PagesDump(3));
  HWND clicker = Receiver(L"CancelClicker");
  PostMessageW(clicker, WM_USER, 0, 0);
  SetWindowLongPtrW(clicker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
                      if (m != WM_USER) return DefWindowProcW(w, m, wp, lp);
                      HWND form = FindWindowW(nullptr, L"Process Status");
                      SendMessageW(GetDlgItem(form, IDCANCEL), BM_CLICK, 0, 0);
                      return LRESULT{0};
                    }));
  EXPECT_EQ(Print(dump), rwDone);
  EXPECT_TRUE(TestEnv::FileExists(ImagesFolder() + "VANE1.BMP"));
  EXPECT_FALSE(TestEnv::FileExists(ImagesFolder() + "VANE2.BMP"));
  EXPECT_EQ(Ini(L"Page_Number"), L"1");
  EXPECT_TRUE(Received(classroom_).empty());
  EXPECT_FALSE(TestEnv::FileExists(dump));
  EXPECT_FALSE(IsWindow(FindWindowW(nullptr, L"Process Status")));

  // Cancelling the save dialog ends it before the first page.
  SetIni(L"Ask_OUTPUT_FILE", L"1");
  SetIni(L"Page_Number", L"0");
  Platform::ScopedFileDialogHook hook([](const Platform::FileDialogRequest&, std::wstring&) { return false; });
  const std::string second = SaveDump(PagesDump(2), "second.tmp");
  EXPECT_EQ(Print(second), rwDone);
  EXPECT_FALSE(TestEnv::FileExists(second));
  EXPECT_TRUE(Received(classroom_).empty());
}

TEST_F(PrintProcessor, OnlyTheReceiverClassIsNotified) {
  DestroyWindow(classroom_);
  HWND impostor = Receiver(L"SomeoneElse", L"WQ-PD Classroom");
  ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone);
  EXPECT_TRUE(Received(impostor).empty());
  EXPECT_EQ(Received(assistant_).size(), 1u);
}

TEST_F(PrintProcessor, AfterPrintProgramsComeFromTheMachine) {
  const std::string images = Folder() + "/my images";
  TestEnv::WriteFile(images + "/keep", "");
  const std::string recorder = TestEnv::TestBinDir() + "/printer/rasterwell/ArgsRecorder";
  const std::string record = Folder() + "/args.txt";
  SetRegistry(false, L"Image_Output", L"IMAGE_OUTPUT_PATH", W(images));
  SetRegistry(false, L"AFTER_PRINT", L"CLIENTAPP_TITLE", L"Tessel Test Client");
  // Named by the user alone: not started.
  SetRegistry(false, L"AFTER_PRINT", L"CLIENTAPP_EXE", W(recorder + " " + record + " %1"));
  ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone);
  EXPECT_FALSE(TestEnv::FileExists(record));

  SetRegistry(true, L"AFTER_PRINT", L"CLIENTAPP_EXE", W(recorder + " " + record + " %1 \"at %1\""));
  ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !TestEnv::ReadFile(record).empty(); }));
  const std::string path = images + "/2.BMP";
  EXPECT_EQ(TestEnv::ReadFile(record), path + "\nat " + path + "\n");
  EXPECT_TRUE(Received(classroom_).empty());  // the registry store tells the client application only

  // A window of the client application is told instead, with its message.
  SetRegistry(false, L"AFTER_PRINT", L"CLIENTAPP_MESSAGEID", L"7");
  HWND client = Receiver(L"ClientWindow", L"Tessel Test Client");
  ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, client, 1031, 1031, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);

  // A program that is not there says so.
  DestroyWindow(client);
  SetRegistry(true, L"AFTER_PRINT", L"CLIENTAPP_EXE", L"/no/such/folder/client %1");
  ASSERT_EQ(Print(SaveDump(PagesDump(1))), rwDone);
  EXPECT_EQ(boxes_, (std::vector<std::wstring>{L"Path was not found"}));
}

TEST_F(PrintProcessor, BrokenJobsSayWhy) {
  const std::string unknown = SaveDump(TestDump::Dump("PORT", "ZZ99", 300).Rows(3, 306, 0xFF).Page());
  EXPECT_EQ(Print(unknown), rwFailed);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(L"\"ZZ99\""), std::wstring::npos);
  EXPECT_FALSE(TestEnv::FileExists(unknown));

  SetIni(L"IMAGE_OUTPUT_FORMAT", L"400");
  SetIni(L"IMAGE_OUTPUT_PATH", W(Folder() + "/readonly"));
  TestEnv::WriteFile(Folder() + "/readonly/VANE1.PNG/blocked", "");  // a folder where the page goes
  EXPECT_EQ(Print(SaveDump(PagesDump(2))), rwFailed);
  EXPECT_EQ(boxes_.back(), L"Error Opening File " + W(Folder() + "/readonly/VANE1.PNG") + L"!");
  EXPECT_TRUE(Received(classroom_).empty());

  // Without a dump there is nothing to do and nothing to say.
  boxes_.clear();
  EXPECT_EQ(Print(Folder() + "/missing.tmp"), rwDone);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PrintProcessor, DumpPaths) {
  const std::string named = SaveDump(PagesDump(1), "Job 7.TMP");
  const std::string other = SaveDump(PagesDump(1), "job.prn");
  const std::wstring fallback = W(SystemFolder()) + L"/scandata.tmp";
  EXPECT_EQ(DumpPathFor(L"  " + W(named) + L" ", W(SystemFolder())), W(named));
  EXPECT_EQ(DumpPathFor(W(other), W(SystemFolder())), fallback);
  EXPECT_EQ(DumpPathFor(W(Folder() + "/absent.tmp"), W(SystemFolder())), fallback);
  EXPECT_EQ(DumpPathFor(L"", W(SystemFolder())), fallback);
  EXPECT_TRUE(IsReleaseNotesRequest(L" /note"));
  EXPECT_FALSE(IsReleaseNotesRequest(L"/notes"));
}

// The program itself: its command line, and a job whose receivers are in another process.
TEST_F(PrintProcessor, TheProgramConvertsAJobAndTellsTheClient) {
  const std::wstring program = W(TestEnv::BinDir() + "/Rasterwell");
  bool helped = false;
  EXPECT_NE(TestEnv::Output({TestEnv::BinDir() + "/Rasterwell", "--help"}, &helped).find("Usage: Rasterwell"),
            std::string::npos);
  EXPECT_TRUE(helped);
  EXPECT_EQ(RunServing(program, {L"--unknown"}), 2u);
  EXPECT_EQ(RunServing(program, {}), 0u);  // no scandata.tmp in the system folder

  const std::string dump = SaveDump(PagesDump(2), "job 1.tmp");
  SetIni(L"IMAGE_OUTPUT_FORMAT", L"224");
  EXPECT_EQ(RunServing(program, {W(dump)}), 0u);
  const std::string tiff = ImagesFolder() + "VANE.TIF";
  EXPECT_EQ(Received(classroom_), (std::vector<std::string>{Notified(tiff)}));
  EXPECT_EQ(TestImages::TiffDirectories(tiff), 2);
  EXPECT_FALSE(TestEnv::FileExists(dump));

  // The system folder's dump, when the command line names none.
  TestEnv::WriteFile(SystemFolder() + "/scandata.tmp", PagesDump(1).Bytes());
  EXPECT_EQ(RunServing(program, {}), 0u);
  EXPECT_EQ(Received(classroom_).size(), 2u);
  EXPECT_FALSE(TestEnv::FileExists(SystemFolder() + "/scandata.tmp"));
}

}  // namespace
