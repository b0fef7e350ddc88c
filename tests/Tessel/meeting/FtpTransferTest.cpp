#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/wininet/FtpTransfer.h"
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

// A web server that sends no length: the body to its end is the file, and a copy of the same name
// from before is fetched again, since nothing tells whether it is the server's.
TEST_F(FtpTransfer, AWebAnswerWithoutALengthIsReadToItsEnd) {
  TestHttp::Server http;
  TestHttp::Response open;
  open.body = "no length told";
  open.contentLength = false;
  http.SetRoute("/uploaddatadir/open.bin", open);
  TestEnv::WriteFile(Temp("open.bin"), "an older copy");
  Progress progress;
  EXPECT_EQ(FtpDownloadFile(W(http.Url("/uploaddatadir/open.bin")).c_str(), &Progress::Record, &progress),
            W(Temp("open.bin")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("open.bin")), "no length told");
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_EQ(progress.reports.back().second, 0.0) << "no total to show";
  EXPECT_FALSE(TestEnv::FileExists(Temp("open.bin.part")));
}

// The file server of the settings takes the [ftp] login; every other server a peer's address names
// is asked with the anonymous one, and a web server gets none.
class FtpCredentials : public FtpTransfer {
 protected:
  void SetUp() override {
    FtpTransfer::SetUp();
    ASSERT_TRUE(own_.Running());
    const std::string settings = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(settings, "<Root><Section value=\"ftp\"/><Section value=\"domain\"/></Root>");
    ASSERT_TRUE(GetAppConfig()->AddFile(W(settings).c_str(), L"", 0));
    GetAppConfig()->SetString(L"domain", L"file", W(own_.Host()).c_str());
    GetAppConfig()->SetString(L"ftp", L"user", L"member");
    GetAppConfig()->SetString(L"ftp", L"password", L"s3cret-pass");
    TestEnv::WriteFile(Local("a.txt"), "a");
  }
  void TearDown() override {
    for (const wchar_t* key : {L"user", L"password"}) GetAppConfig()->SetString(L"ftp", key, L"");
    GetAppConfig()->SetString(L"domain", L"file", L"");
  }
  static std::vector<std::string> Users(const TestFtp::Server& server) {
    std::vector<std::string> users;
    for (const std::string& line : server.Commands())
      if (line.compare(0, 5, "USER ") == 0) users.push_back(line);
    return users;
  }
  static std::string OwnFolder() {
    const std::string folder = TestEnv::Root() + "/own";
    TestEnv::WriteFile(folder + "/.keep", "");
    return folder;
  }
  TestFtp::Server own_{OwnFolder(), "member", "s3cret-pass"};
};

TEST_F(FtpCredentials, TheConfiguredFileServerGetsTheLoginOfTheSettings) {
  EXPECT_FALSE(FtpUploadFile(W(own_.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr).empty());
  TestEnv::WriteFile(own_.Folder() + "/shared/OWN.zip", "own file");
  EXPECT_EQ(FtpDownloadFile(W("ftp://" + own_.Host() + "/shared/OWN.zip").c_str(), nullptr, nullptr), W(Temp("OWN.zip")));
  EXPECT_TRUE(Sent(own_, "STOR"));
  EXPECT_TRUE(Sent(own_, "RETR"));
  EXPECT_EQ(Users(own_), std::vector<std::string>(Users(own_).size(), "USER member"));

  // A wrong password is refused before anything is stored.
  GetAppConfig()->SetString(L"ftp", L"password", L"wrong");
  const size_t commands = own_.Commands().size();
  EXPECT_TRUE(FtpUploadFile(W(own_.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr).empty());
  const std::vector<std::string> after = own_.Commands();
  EXPECT_TRUE(std::none_of(after.begin() + static_cast<long>(commands), after.end(),
                           [](const std::string& line) { return line.compare(0, 4, "STOR") == 0; }));
}

TEST_F(FtpCredentials, APeersAddressOnAnotherServerIsFetchedWithoutTheLogin) {
  TestEnv::WriteFile(server_.Folder() + "/uploaddatadir/PEER.zip", "peer file");
  EXPECT_EQ(FtpDownloadFile(W(Url("/uploaddatadir/PEER.zip")).c_str(), nullptr, nullptr), W(Temp("PEER.zip")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("PEER.zip")), "peer file");
  // A share to a server other than the configured one goes up anonymously too.
  EXPECT_FALSE(FtpUploadFile(W(server_.Host()).c_str(), W(Local("a.txt")).c_str(), nullptr, nullptr).empty());
  ASSERT_FALSE(Users(server_).empty());
  EXPECT_EQ(Users(server_), std::vector<std::string>(Users(server_).size(), "USER anonymous"));
  EXPECT_TRUE(Users(own_).empty());
}

TEST_F(FtpCredentials, AWebAddressIsFetchedWithoutAnyLogin) {
  TestHttp::Server http;
  http.ServeFolder(server_.Folder());
  TestEnv::WriteFile(server_.Folder() + "/web.bin", "over http");
  // Even a web address of the file server's own host and port is no file-transfer session.
  GetAppConfig()->SetString(L"domain", L"file", (L"127.0.0.1:" + std::to_wstring(http.Port())).c_str());
  EXPECT_EQ(FtpDownloadFile(W(http.Url("/web.bin")).c_str(), nullptr, nullptr), W(Temp("web.bin")));
  ASSERT_FALSE(http.Requests().empty());
  for (const TestHttp::RecordedRequest& request : http.Requests()) {
    EXPECT_EQ(request.headers.count("authorization"), 0u) << request.method << " " << request.target;
  }
  EXPECT_EQ(TestEnv::ReadFile(Temp("web.bin")), "over http");
}

TEST(FtpCredentialsServer, TheFileServerIsKnownByItsHostAndPort) {
  const struct {
    const char* url;
    const char* server;
    bool same;
  } cases[] = {
      {"ftp://files.example/x/a.zip", "files.example", true},
      {"ftp://FILES.example:21/x/a.zip", "files.example:21", true},
      {"ftp://files.example:2121/a.zip", "files.example:2121", true},
      {"ftp://files.example:2121/a.zip", "files.example", false},
      {"ftp://other.example/a.zip", "files.example", false},
      {"ftp://files.example.other.example/a.zip", "files.example", false},
      {"ftp://user@other.example/a.zip", "files.example", false},
      {"http://files.example/a.zip", "files.example", false},
      {"https://files.example/a.zip", "files.example", false},
      {"ftp://files.example/a.zip", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::IsFtpUrlOfServer(W(c.url), W(c.server)), c.same) << c.url << " / " << c.server;
  }
}

// A copy kept in the temporary folder serves only while it is the server's whole file.
class DownloadCache : public FtpTransfer {};

TEST_F(DownloadCache, ACopyOfTheServersSizeIsReusedAndAnyOtherFetchedAgain) {
  TestEnv::WriteFile(Temp("CACHED.zip"), "cached copy");
  TestEnv::WriteFile(server_.Folder() + "/CACHED.zip", "server copy");
  EXPECT_EQ(FtpDownloadFile(W(Url("/CACHED.zip")).c_str(), nullptr, nullptr), W(Temp("CACHED.zip")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("CACHED.zip")), "cached copy");
  EXPECT_FALSE(Sent(server_, "RETR"));

  const struct {
    const char* name;
    const char* cached;
  } cases[] = {{"EMPTY.zip", ""}, {"SHORT.zip", "cut"}, {"OTHER.zip", "a file of the same name from elsewhere"}};
  for (const auto& c : cases) {
    TestEnv::WriteFile(Temp(c.name), c.cached);
    TestEnv::WriteFile(server_.Folder() + "/" + c.name, "the server's file");
    EXPECT_EQ(FtpDownloadFile(W(Url(std::string("/") + c.name)).c_str(), nullptr, nullptr), W(Temp(c.name))) << c.name;
    EXPECT_EQ(TestEnv::ReadFile(Temp(c.name)), "the server's file") << c.name;
  }
}

// The server said how long the file is: a transfer that brings less is no download, even when
// the connection ended without an error.
TEST_F(DownloadCache, ATransferShorterThanTheServersSizeFails) {
  const std::string url = Url("/uploaddatadir/CUT.bin");
  TestEnv::WriteFile(server_.Folder() + "/uploaddatadir/CUT.bin", std::string(40000, 'c'));
  const Platform::FtpLogin anonymous;
  const double size = Platform::RemoteFileSize(W(url), anonymous);
  ASSERT_EQ(size, 40000.0);
  TestEnv::WriteFile(server_.Folder() + "/uploaddatadir/CUT.bin", std::string(25000, 'c'));
  EXPECT_FALSE(Platform::FtpGetFile(W(url), W(Temp("CUT.bin")), size, anonymous, nullptr));
  EXPECT_TRUE(Platform::FtpGetFile(W(url), W(Temp("CUT.bin")), 25000, anonymous, nullptr));
}

}  // namespace
