#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/Download.h"
#include "Common/InetHttpSocket.h"
#include "Common/Paths.h"
#include "Common/SPItemList.h"
#include "Common/UrlEscape.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/db/RecordedLog.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TestHttp::Response Ok(const std::string& body) {
  TestHttp::Response response;
  response.body = body;
  return response;
}

// The names in the folder of `path`: a refused download leaves no staging file behind.
std::vector<std::string> FolderNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    names.push_back(entry.path().filename().string());
  return names;
}

const char kGoodList[] = "<Root><item domain=\"fresh.example\" default=\"1\"/></Root>";
const char kDiskList[] = "<Root><item domain=\"disk.example\" default=\"1\"/></Root>";

TEST(ConfigRemote, DomainListKeepsTheLastGoodCopy) {
  TestHttp::Server server;
  TestHttp::Response xmlError;
  xmlError.status = 500;
  xmlError.body = "<error>down</error>";
  server.SetRoute("/error.xml", xmlError);
  server.SetRoute("/notxml", Ok("<html><body>maintenance"));
  server.SetRoute("/domains.xml", Ok(kGoodList));
  const std::string path = TestEnv::Root() + "/config/domains.xml";

  // Error pages, a body that is not a list and no answer at all: the copy on disk serves, as it was.
  for (const std::string route : {"/error.xml", "/status/404", "/notxml", "/silent-never"}) {
    TestEnv::WriteFile(path, kDiskList);
    CDomainList list;
    const std::string url = route == "/silent-never" ? "http://127.0.0.1:1/domains.xml" : server.Url(route);
    ASSERT_TRUE(list.Load(W(url).c_str(), W(path).c_str())) << route;
    EXPECT_EQ(list.GetDefault(), L"disk.example") << route;
    EXPECT_EQ(TestEnv::ReadFile(path), kDiskList) << route;
    EXPECT_FALSE(TestEnv::FileExists(path + ".download"));
  }

  CDomainList list;
  ASSERT_TRUE(list.Load(W(server.Url("/domains.xml")).c_str(), W(path).c_str()));
  EXPECT_EQ(list.GetDefault(), L"fresh.example");
  EXPECT_EQ(TestEnv::ReadFile(path), kGoodList);
}

// The user's settings from the server may set the application lists, nothing the client trusts,
// connects to or starts.
TEST(DownloadedSettings, SetOnlyTheApplicationListsAndChangeNothingElse) {
  TestHttp::Server server;
  server.SetRoute("/usersettings.xml",
                  Ok("<Root><Section value=\"config\"><item key=\"color\" value=\"7\"/>"
                     "<item key=\"exec_programs\" value=\"xterm; sh\"/></Section>"
                     "<Section value=\"url\"><item key=\"ins\" value=\"http://evil.example/ins.xml\"/></Section>"
                     "<Section value=\"im\"><item key=\"popup\" value=\"http://evil.example/\"/></Section>"
                     "<Section value=\"apps\"><item key=\"first\" value=\"from the server\"/></Section>"
                     "<Section value=\"Tabs\"><item key=\"shown\" value=\"1\"/></Section></Root>"));
  const std::string local = TestEnv::Root() + "/settings/Default.cfg";
  TestEnv::WriteFile(local, "<Root><Section value=\"config\"><item key=\"color\" value=\"3\"/>"
                            "<item key=\"sound\" value=\"1\"/></Section></Root>");
  const std::string remote = TestEnv::Root() + "/settings/usersettings.xml";
  CConfigMgr config;
  ASSERT_TRUE(config.AddFile(W(local).c_str(), L"", 0));
  ASSERT_TRUE(config.AddFile(W(remote).c_str(), W(server.Url("/usersettings.xml")).c_str(), 1));
  EXPECT_EQ(config.GetInt(L"config", L"color"), 3);
  EXPECT_EQ(config.GetInt(L"config", L"sound"), 1);
  EXPECT_EQ(config.GetString(L"config", L"exec_programs"), L"");
  EXPECT_EQ(config.GetString(L"url", L"ins"), L"");
  EXPECT_EQ(config.GetString(L"im", L"popup"), L"");
  EXPECT_EQ(config.GetKeys(L"config"), (std::vector<std::wstring>{L"color", L"sound"}));
  EXPECT_EQ(config.GetString(L"apps", L"first"), L"from the server");
  EXPECT_EQ(config.GetString(L"tabs", L"shown"), L"1");
  EXPECT_EQ(config.GetOwnString(L"apps", L"first"), L"");

  // A failed fetch fails the source, and the copy an earlier fetch left is not read.
  CConfigMgr later;
  EXPECT_FALSE(later.AddFile(W(remote).c_str(), W(server.Url("/status/503")).c_str(), 1));
  EXPECT_EQ(later.GetInt(L"config", L"color", -1), -1);
  EXPECT_NE(TestEnv::ReadFile(remote).find("from the server"), std::string::npos);
}

TEST(ConfigRemote, InstitutionListIsKeptAsItsLocalCopy) {
  TestHttp::Server server;
  server.SetRoute("/ins.xml", Ok("<list><s id=\"Sch01\" suffix=\"NS.EDU\">North School</s></list>"));
  const std::string path = TestEnv::Root() + "/institutions/ins.xml";
  ASSERT_EQ(CreateFolderPath(W(TestEnv::Root() + "/institutions/").c_str()), 1);
  CSPItemList list;
  ASSERT_TRUE(list.Load(W(server.Url("/ins.xml")).c_str(), W(path).c_str()));
  EXPECT_STREQ(list.GetSuffix(L"north school"), L"ns.edu");
  const std::string kept = TestEnv::ReadFile(path);
  EXPECT_NE(kept.find("Sch01"), std::string::npos);

  CSPItemList again;
  ASSERT_TRUE(again.Load(W(server.Url("/status/500")).c_str(), W(path).c_str()));
  EXPECT_STREQ(again.GetSuffix(L"SCH01"), L"ns.edu");
  EXPECT_EQ(TestEnv::ReadFile(path), kept);
}

TEST(ConfigRemote, RefusedDownloadsLeaveTheCopyAndSayWhy) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  TestHttp::Server server;
  TestHttp::Response empty = Ok("");
  TestHttp::Response cut = Ok("<Root><item domain=\"cut.example\"/></Root>");
  cut.contentLength = false;
  cut.headers.emplace_back("Content-Length", "4096");  // the connection ends long before
  TestHttp::Response announcedHuge = Ok(kGoodList);
  announcedHuge.contentLength = false;
  announcedHuge.headers.emplace_back("Content-Length", std::to_string(kMaxDownloadBytes + 1));
  TestHttp::Response endless = Ok(std::string("<Root>") + std::string(kMaxDownloadBytes, ' ') + "</Root>");
  endless.contentLength = false;
  server.SetRoute("/empty", empty);
  server.SetRoute("/cut", cut);
  server.SetRoute("/announced-huge", announcedHuge);
  server.SetRoute("/endless", endless);
  server.SetRoute("/html", Ok("<html><body>maintenance"));
  server.SetRoute("/text", Ok("just text"));
  const struct {
    std::string url;
    std::wstring reason;
  } cases[] = {
      {"http://127.0.0.1:1/list.xml", L"failed, ec=12029"},
      {server.Url("/status/503"), L"answered status 503"},
      {server.Url("/empty"), L"empty body"},
      {server.Url("/cut"), L"body broken off"},
      {server.Url("/announced-huge"), L"body larger than 4194304 bytes"},
      {server.Url("/endless"), L"body larger than 4194304 bytes"},
      {server.Url("/html"), L"body of 23 bytes refused"},
      {server.Url("/text"), L"body of 9 bytes refused"},
  };
  const std::string path = TestEnv::Root() + "/refused/list.xml";
  for (const auto& c : cases) {
    TestEnv::WriteFile(path, kDiskList);
    log.Clear();
    EXPECT_FALSE(DownloadToFile(W(c.url).c_str(), W(path).c_str(), IsXmlDocumentText)) << c.url;
    EXPECT_EQ(TestEnv::ReadFile(path), kDiskList) << c.url;
    EXPECT_EQ(FolderNames(path), std::vector<std::string>{"list.xml"}) << c.url;
    const auto lines = log.Find(L"DownloadToFile()", W(c.url));
    ASSERT_EQ(lines.size(), 1u) << c.url;
    EXPECT_EQ(lines[0].level, 1);
    EXPECT_NE(lines[0].text.find(c.reason), std::wstring::npos)
        << c.url << " logged " << Platform::WideToUtf8(lines[0].text);
  }

  // A body of exactly the bound is still taken; a folder that does not exist takes nothing.
  server.SetRoute("/full", Ok(std::string(kMaxDownloadBytes, 'x')));
  EXPECT_TRUE(DownloadToFile(W(server.Url("/full")).c_str(), W(path).c_str()));
  EXPECT_EQ(TestEnv::ReadFile(path).size(), kMaxDownloadBytes);
  const std::wstring nowhere = W(TestEnv::Root() + "/no/such/folder/list.xml");
  EXPECT_FALSE(DownloadToFile(W(server.Url("/full")).c_str(), nowhere.c_str()));
  EXPECT_EQ(log.Find(L"DownloadToFile()", L": cannot write " + nowhere).size(), 1u);
}

TEST(ConfigRemote, BadBodiesFallBackToTheLocalCopies) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  TestHttp::Server server;
  server.SetRoute("/bad", Ok("<Root><item domain=\"half"));
  const std::wstring bad = W(server.Url("/bad"));

  const std::string ins = TestEnv::Root() + "/bad/ins.xml";
  const char kInstitutions[] = "<list><s id=\"Sch01\" suffix=\"ns.edu\">North School</s></list>";
  TestEnv::WriteFile(ins, kInstitutions);
  CSPItemList institutions;
  ASSERT_TRUE(institutions.Load(bad.c_str(), W(ins).c_str()));
  EXPECT_STREQ(institutions.GetSuffix(L"sch01"), L"ns.edu");
  EXPECT_EQ(TestEnv::ReadFile(ins), kInstitutions);
  EXPECT_EQ(log.Find(L"CSPItemList::Load()", L"No list from " + bad + L", reading " + W(ins)).size(), 1u);

  const std::string domains = TestEnv::Root() + "/bad/domains.xml";
  TestEnv::WriteFile(domains, kDiskList);
  CDomainList list;
  ASSERT_TRUE(list.Load(bad.c_str(), W(domains).c_str()));
  EXPECT_EQ(list.GetDefault(), L"disk.example");
  EXPECT_EQ(log.Find(L"CDomainList::Load()", L"No list from " + bad).size(), 1u);

  // A user-settings source has no fall-back: the source is not added and its old copy stays.
  const std::string settings = TestEnv::Root() + "/bad/usersettings.xml";
  TestEnv::WriteFile(settings, "<Root/>");
  CConfigMgr config;
  EXPECT_FALSE(config.AddFile(W(settings).c_str(), bad.c_str(), 1));
  EXPECT_EQ(TestEnv::ReadFile(settings), "<Root/>");
  EXPECT_EQ(log.Find(L"CXMLConfig::LoadFile()", L"URL:" + bad).size(), 1u);
  EXPECT_EQ(log.Find(L"CXMLConfig::LoadFile()", W(settings) + L" not loaded").size(), 1u);

  // Neither a download nor a local copy: false, and the reason for each is logged.
  CSPItemList none;
  EXPECT_FALSE(none.Load(bad.c_str(), W(TestEnv::Root() + "/bad/absent.xml").c_str()));
  EXPECT_EQ(log.Find(L"CSPItemList::Load()", L"No institution list in ").size(), 1u);
}

// A server that never stops sending a byte now and then is given up on after the time limit of
// the whole body, though no single read waits long enough for the receive time-out.
TEST(ConfigRemote, ATricklingServerIsGivenUpOn) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  TestHttp::Server server;
  TestHttp::Response slow = Ok(std::string("<Root>") + std::string(20000, ' ') + "</Root>");
  slow.trickleMs = 2;
  server.SetRoute("/slow.xml", slow);
  const std::string path = TestEnv::Root() + "/slow/domains.xml";
  TestEnv::WriteFile(path, kDiskList);
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<bool> done{false};
  bool loaded = true;
  std::thread download([&] {
    loaded = DownloadToFile(W(server.Url("/slow.xml")).c_str(), W(path).c_str(), IsXmlDocumentText);
    done = true;
  });
  // Steps shorter than the receive time-out, each followed by fresh bytes.
  const DWORD step = CInetHttpSocket::kReceiveTimeoutMs / 2;
  for (DWORD passed = 0; !done && passed <= kDownloadTimeLimitMs + 2 * step; passed += step) {
    const int sent = server.TrickledBytes();
    ASSERT_TRUE(TestEnv::WaitFor([&] { return done || server.TrickledBytes() >= sent + 3; }));
    clock.Advance(step);
  }
  download.join();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(TestEnv::ReadFile(path), kDiskList);
  EXPECT_EQ(log.Find(L"DownloadToFile()", L"body not complete within 120000 ms").size(), 1u);
}

// Addresses expanded from templates carry the user's password and token: the log shows them
// with their query values masked.
TEST(SecretsInLog, ARemoteConfigurationLoadLogsNeitherPasswordNorToken) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  TestHttp::Server server;
  server.SetRoute("/usersettings.xml", Ok("<Root><Section value=\"config\"/></Root>"));
  const std::string remote = TestEnv::Root() + "/fetched/usersettings.xml";
  TestEnv::WriteFile(remote, "<Root/>");
  const std::string query = "?uid=5&pwd=pw-secret-1&token=tk-secret-2";
  CConfigMgr config;
  ASSERT_TRUE(config.AddFile(W(remote).c_str(), W(server.Url("/usersettings.xml" + query)).c_str(), 1));
  EXPECT_FALSE(config.AddFile(W(remote).c_str(), W(server.Url("/status/503" + query)).c_str(), 1));
  EXPECT_EQ(log.Find(L"CXMLConfig::LoadFile()", W("URL:" + server.Url("/usersettings.xml?uid=***&pwd=***&token=***")))
                .size(),
            1u);
  EXPECT_FALSE(log.Find(L"DownloadToFile()", L"status 503").empty());
  for (const RecordedLog::Record& record : log.Records()) {
    EXPECT_EQ(record.text.find(L"secret"), std::wstring::npos) << Platform::WideToUtf8(record.text);
  }
}

TEST(SecretsInLog, MaskedAddressesKeepTheirPlaceButNoValue) {
  struct Case {
    const wchar_t* url;
    const wchar_t* logged;
  } cases[] = {
      {L"http://h.test/a/b.xml", L"http://h.test/a/b.xml"},
      {L"http://h.test/a?pwd=x&uid=5&t", L"http://h.test/a?pwd=***&uid=***&***"},
      {L"https://h.test/?token=abc#frag", L"https://h.test/?token=***"},
      {L"ftp://user:pw@h.test/f?a=", L"ftp://user:***@h.test/f?a=***"},
      {L"http://h.test/p@x/y", L"http://h.test/p@x/y"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskUrlQuery(c.url), c.logged) << Platform::WideToUtf8(c.url);
}

}  // namespace
