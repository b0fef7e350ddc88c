#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/SystemInfo.h"
#include "Tessel/meeting/FtpTransfer.h"
#include "servers/ftp/FtpTestServer.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }
std::string N(const std::wstring& text) { return Platform::WideToUtf8(text); }

struct Progress {
  std::vector<std::pair<double, double>> reports;
  static void Record(double done, double total, void* context) {
    static_cast<Progress*>(context)->reports.emplace_back(done, total);
  }
};

bool Sent(const TestFtp::Server& server, const std::string& command) {
  for (const std::string& line : server.Commands())
    if (line.compare(0, command.size(), command) == 0) return true;
  return false;
}

class FtpTransfer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Running()); }
  std::string Local(const std::string& name) const { return TestEnv::Root() + "/local/" + name; }
  std::string Temp(const std::string& name) const { return N(GetTempFolder()) + name; }
  std::string Url(const std::string& path) const { return "ftp://" + server_.Host() + path; }

  static std::string ServerFolder() {
    const std::string folder = TestEnv::Root() + "/ftproot";
    TestEnv::WriteFile(folder + "/.keep", "");
    return folder;
  }
  TestFtp::Server server_{ServerFolder()};
};

TEST_F(FtpTransfer, UploadLandsInTheDayFolderUnderANewName) {
  const std::string contents(70000, 'L');
  TestEnv::WriteFile(Local("lecture.zip"), contents);
  SYSTEMTIME day{};
  day.wYear = 2014;
  day.wMonth = 5;
  day.wDay = 9;
  Progress progress;
  const std::string url =
      N(FtpUploadFile(W(server_.Host()).c_str(), W(Local("lecture.zip")).c_str(), &Progress::Record, &progress, &day));
  const std::regex expected("ftp://" + server_.Host() + "/uploaddatadir/2014-05-09/([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-" +
                            "[0-9A-F]{4}-[0-9A-F]{12})\\.zip");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(url, match, expected)) << url;
  EXPECT_EQ(TestEnv::ReadFile(server_.Folder() + "/uploaddatadir/2014-05-09/" + match[1].str() + ".zip"), contents);
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_EQ(progress.reports.back(), std::make_pair(70000.0, 70000.0));

  // Each upload has a name of its own; a name without a dot ends with the dot.
  TestEnv::WriteFile(Local("notes"), "n");
  const std::string second = N(FtpUploadFile(W(server_.Host()).c_str(), W(Local("notes")).c_str(), nullptr, nullptr, &day));
  ASSERT_TRUE(std::regex_match(second, std::regex("ftp://.*/uploaddatadir/2014-05-09/[0-9A-F-]{36}\\."))) << second;
  EXPECT_NE(second.substr(0, second.size() - 1), url.substr(0, url.size() - 4));
}

TEST_F(FtpTransfer, UploadWithoutDateUsesToday) {
  TestEnv::WriteFile(Local("a.txt"), "a");
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char day[32];
  snprintf(day, sizeof day, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  const std::string url = N(FtpUploadFile(W(server_.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr));
  EXPECT_NE(url.find(std::string("/uploaddatadir/") + day + "/"), std::string::npos) << url;
}

TEST_F(FtpTransfer, UploadOfAMissingFileReachesNoServer) {
  EXPECT_TRUE(FtpUploadFile(W(server_.Host()).c_str(), W(Local("missing.doc")).c_str(), nullptr, nullptr).empty());
  EXPECT_TRUE(FtpUploadFile(nullptr, W(Local("missing.doc")).c_str(), nullptr, nullptr).empty());
  EXPECT_TRUE(server_.Commands().empty());
}

TEST_F(FtpTransfer, TheLoginComesFromTheSettings) {
  const std::string folder = TestEnv::Root() + "/private";
  TestEnv::WriteFile(folder + "/.keep", "");
  TestFtp::Server privateServer(folder, "member", "s3cret-pass");
  ASSERT_TRUE(privateServer.Running());
  const std::string settings = TestEnv::Root() + "/config/Default.cfg";
  TestEnv::WriteFile(settings, "<Root><Section value=\"ftp\"/></Root>");
  ASSERT_TRUE(GetAppConfig()->AddFile(W(settings).c_str(), L"", 0));
  TestEnv::WriteFile(Local("a.txt"), "a");

  GetAppConfig()->SetString(L"ftp", L"user", L"member");
  GetAppConfig()->SetString(L"ftp", L"password", L"wrong");
  EXPECT_TRUE(FtpUploadFile(W(privateServer.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr).empty());
  EXPECT_TRUE(Sent(privateServer, "USER member"));
  EXPECT_FALSE(Sent(privateServer, "STOR"));

  GetAppConfig()->SetString(L"ftp", L"password", L"s3cret-pass");
  EXPECT_FALSE(FtpUploadFile(W(privateServer.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr).empty());
  EXPECT_TRUE(Sent(privateServer, "STOR"));
}

TEST_F(FtpTransfer, DownloadGoesToTheTemporaryFolder) {
  const std::string contents(50000, 'D');
  TestEnv::WriteFile(server_.Folder() + "/uploaddatadir/2014-05-09/F00D.zip", contents);
  Progress progress;
  const std::wstring path = FtpDownloadFile(W(Url("/uploaddatadir/2014-05-09/F00D.zip")).c_str(), &Progress::Record, &progress);
  EXPECT_EQ(path, W(Temp("F00D.zip")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("F00D.zip")), contents);
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_EQ(progress.reports.back(), std::make_pair(50000.0, 50000.0));
}

TEST_F(FtpTransfer, AFileAlreadyInTheTemporaryFolderTakesNoRequest) {
  TestEnv::WriteFile(Temp("CACHED.zip"), "cached copy");
  TestEnv::WriteFile(server_.Folder() + "/CACHED.zip", "server copy");
  EXPECT_EQ(FtpDownloadFile(W(Url("/CACHED.zip")).c_str(), nullptr, nullptr), W(Temp("CACHED.zip")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("CACHED.zip")), "cached copy");
  EXPECT_TRUE(server_.Commands().empty());

  // An empty file there is no copy: it is fetched.
  TestEnv::WriteFile(Temp("EMPTY.zip"), "");
  TestEnv::WriteFile(server_.Folder() + "/EMPTY.zip", "content");
  EXPECT_EQ(FtpDownloadFile(W(Url("/EMPTY.zip")).c_str(), nullptr, nullptr), W(Temp("EMPTY.zip")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("EMPTY.zip")), "content");
}

TEST_F(FtpTransfer, FailedDownloadsLeaveNothing) {
  TestEnv::WriteFile(server_.Folder() + "/zero.bin", "");
  for (const std::string& path : {std::string("/missing.bin"), std::string("/zero.bin")}) {
    EXPECT_TRUE(FtpDownloadFile(W(Url(path)).c_str(), nullptr, nullptr).empty()) << path;
    EXPECT_FALSE(TestEnv::FileExists(Temp(path.substr(1)))) << path;
    EXPECT_FALSE(TestEnv::FileExists(Temp(path.substr(1) + ".part"))) << path;
  }
}

TEST_F(FtpTransfer, OnlyFileTransferUrlsWithAFileNameAreFetched) {
  TestEnv::WriteFile(TestEnv::Root() + "/secret.txt", "secret");
  const std::vector<std::string> refused = {"", "file://" + TestEnv::Root() + "/secret.txt", Url("/folder/"),
                                            Url("/.."), "dict://127.0.0.1:" + std::to_string(server_.Port()) + "/x"};
  for (const std::string& url : refused) {
    EXPECT_TRUE(FtpDownloadFile(W(url).c_str(), nullptr, nullptr).empty()) << url;
  }
  EXPECT_FALSE(TestEnv::FileExists(Temp("secret.txt")));
}

TEST_F(FtpTransfer, TheHttpViewOfTheFolderServesTheSameFile) {
  TestHttp::Server http;
  http.ServeFolder(server_.Folder());
  TestEnv::WriteFile(server_.Folder() + "/uploaddatadir/web.bin", "over http");
  TestEnv::WriteFile(server_.Folder() + "/error.bin", "");
  EXPECT_EQ(FtpDownloadFile(W(http.Url("/uploaddatadir/web.bin")).c_str(), nullptr, nullptr), W(Temp("web.bin")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("web.bin")), "over http");
  // An error page is not the file.
  EXPECT_TRUE(FtpDownloadFile(W(http.Url("/status/404")).c_str(), nullptr, nullptr).empty());
  EXPECT_FALSE(TestEnv::FileExists(Temp("404")));
}

}  // namespace
