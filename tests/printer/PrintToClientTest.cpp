#include <gtest/gtest.h>
#include <cups/cups.h>
#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/spooler/PrivateCupsd.h"
#include "Platform/user/User.h"
#include "rasterwell/ImageReaders.h"
#include "rasterwell/PrinterFixture.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

// The variables of this test's session, which the print processor must run in, as the backend
// is handed them.
std::vector<std::pair<std::string, std::string>> Session() {
  std::vector<std::pair<std::string, std::string>> session;
  for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                           "TESSEL_WINDOWS_DIR", "TESSEL_SYSTEM_DIR", "TESSEL_MACHINE_HIVE_DIR"}) {
    if (const char* value = std::getenv(name)) session.emplace_back(std::string("VANE_SESSION_") + name, value);
  }
  return session;
}

std::string UserName() {
  const passwd* account = getpwuid(getuid());
  return account ? account->pw_name : "";
}

// Entries of a folder other than "." and "..".
int Entries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int count = 0;
  while (const dirent* entry = readdir(dir)) count += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
  closedir(dir);
  return count;
}

class PrintToClient : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    classroom_ = Receiver(L"WQ-PD Classroom");
    SetIni(L"IMAGE_OUTPUT_FORMAT", L"224");  // all pages in one TIFF, T.6
    pdf_ = Folder() + "/two pages.pdf";
    bool made = false;
    TestEnv::Output({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-sPAPERSIZE=a4", "-o", pdf_, "-c",
                     "/Helvetica findfont 48 scalefont setfont 72 700 moveto (Page one) show showpage "
                     "0 0 moveto 595 842 lineto 20 setlinewidth stroke showpage"},
                    &made);
    ASSERT_TRUE(made && TestEnv::FileExists(pdf_));
  }

  bool Notified() {
    return TestEnv::WaitFor([this] {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      return !Received(classroom_).empty();
    }, 120000);
  }

  // The job arrived as a two-page TIFF of A4 at 300, and the classroom was told where.
  void ExpectTheTiff() {
    const std::string tiff = ImagesFolder() + "VANE.TIF";
    ASSERT_EQ(Received(classroom_), (std::vector<std::string>{"0|" + std::to_string(tiff.size() + 1) + "|" + tiff}));
    ASSERT_EQ(TestImages::TiffDirectories(tiff), 2);
    for (int page = 0; page < 2; ++page) {
      TestImages::Pixels pixels;
      std::string error;
      ASSERT_TRUE(TestImages::ReadTiff(tiff, page, &pixels, &error)) << error;
      EXPECT_EQ(pixels.width, 2448);
      int ink = 0;
      for (const auto& row : pixels.black) {
        for (bool black : row) ink += black;
      }
      EXPECT_GT(ink, 1000) << "page " << page;
    }
  }

  HWND classroom_ = nullptr;
  std::string pdf_;
};

TEST_F(PrintToClient, APdfPrintedToTheQueueArrivesInTheClassroom) {
  PrivateCupsd cupsd(Folder() + "/cups", Session());
  const std::string jobs = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/vaneprint-jobs";
  if (!cupsd.Running()) {
    // The backend as the server would run it.
    std::cout << "No private cupsd here (" << cupsd.Reason() << "): the backend runs the job itself\n";
    setenv("DEVICE_URI", ("vane://" + TestEnv::BinDir() + "/").c_str(), 1);
    for (const auto& variable : Session()) setenv(variable.first.c_str(), variable.second.c_str(), 1);
    EXPECT_EQ(RunServing(W(TestEnv::BinDir() + "/vane"), {L"7", W(UserName()), L"two pages", L"1", L"", W(pdf_)}), 0u);
    ASSERT_TRUE(Notified());
    ExpectTheTiff();
    EXPECT_EQ(Entries(jobs), 0);
    return;
  }
  ASSERT_EQ(RunServing(W(TestEnv::BinDir() + "/VaneInstaller"), {L"-install"}), 1u);
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  ASSERT_NE(http, nullptr);
  const int job = cupsPrintFile2(http, "VANE_Printer", pdf_.c_str(), "two pages", 0, nullptr);
  httpClose(http);
  ASSERT_GT(job, 0) << cupsLastErrorString();
  ASSERT_TRUE(Notified()) << cupsd.ErrorLog().substr(cupsd.ErrorLog().size() > 6000 ? cupsd.ErrorLog().size() - 6000 : 0);
  ExpectTheTiff();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return cupsd.JobEnded(job); }));
  EXPECT_EQ(Entries(jobs), 0);  // the job's folder and its dump are gone
  EXPECT_EQ(RunServing(W(TestEnv::BinDir() + "/VaneInstaller"), {L"-uninstall"}), 1u);
}

}  // namespace
