#include <gtest/gtest.h>

#include <string>

#include "Common/ConfigMgr.h"
#include "Common/Download.h"
#include "Common/Version.h"
#include "Platform/kernel/Kernel.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TestHttp::Response File(const std::string& body, int status = 200) {
  TestHttp::Response response;
  response.status = status;
  response.body = body;
  return response;
}

std::string VersionFile(const std::string& base, const std::string& current) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Update><Version>" + current + "</Version><BaseVersion>" + base +
         "</BaseVersion></Update>";
}

TEST(VersionFile, ComparisonTable) {
  struct Case {
    const wchar_t* local;
    const wchar_t* base;
    const wchar_t* current;
    int answer;
  } cases[] = {
      {L"3.1.0.5", L"3.1.0.0", L"3.1.0.7", 2},  // offered
      {L"3.1.0.5", L"3.1.0.6", L"3.1.0.7", 1},  // required
      {L"3.1.0.5", L"3.1.0.0", L"3.1.0.5", 0},  // none
      {L"3.1", L"3.0", L"3.1.0.1", 0},          // a shorter version matching the start is not lower
      {L"3.10", L"3.0", L"3.9", 0},             // numbers, not text
      {L"3.9", L"3.0", L"3.10", 2},
      {L"-1.0", L"3.0", L"9.0", 0},             // 4294967295 is the largest part
      {L" 7b.x", L"7.1", L"8", 1},              // 7.0
      {L"1.0", L"", L"", 0},                    // the empty text is version 0
  };
  for (const Case& c : cases) {
    CVersion base, current, local;
    base.Parse(c.base);
    current.Parse(c.current);
    local.Parse(c.local);
    const int answer = local.IsLower(base) ? 1 : local.IsLower(current) ? 2 : 0;
    EXPECT_EQ(answer, c.answer) << c.local << L" / " << c.base << L" / " << c.current;
  }
  CVersion v;
  v.Parse(L"1..2");
  EXPECT_EQ(v.Parts(), (std::vector<uint32_t>{1, 0, 2}));
  v.Parse(L"1.2.");
  EXPECT_EQ(v.Parts(), (std::vector<uint32_t>{1, 2, 0}));
  v.Parse(L"-1");
  EXPECT_EQ(v.Parts(), (std::vector<uint32_t>{4294967295u}));
  CVersion empty;
  EXPECT_EQ(v.IsLower(empty), 0);
  v.Parse(L"3.1.0.20");
  EXPECT_EQ(v.ToString(), L"3.1.0.20");
  v.Parse(L"3.1.0.20.7");
  EXPECT_EQ(v.ToString(), L"3.1.0.20(7)");
  v.Parse(L"3.1");
  EXPECT_EQ(v.ToString(), L"");
}

TEST(VersionFile, ReadFromTheServer) {
  TestHttp::Server server;
  server.SetRoute("/version.xml", File(VersionFile("3.1.0.0", "3.1.0.7")));
  server.SetRoute("/only-current.xml", File("<Update><Version>9.0</Version></Update>"));
  server.SetRoute("/error.xml", File("<error><Version>9.0</Version><BaseVersion>9.0</BaseVersion></error>", 500));
  server.SetRoute("/text", File("not xml <"));
  // A version file and more than a small document holds after it.
  server.SetRoute("/huge.xml", File(VersionFile("3.1.0.0", "3.1.0.7") + std::string(kMaxDownloadBytes, ' ')));

  CVersionInfo info;
  ASSERT_TRUE(info.LoadFromUrl(W(server.Url("/redirect?to=%2Fversion.xml")).c_str()));
  EXPECT_EQ(info.CheckText(L"3.1.0.5"), 2);
  EXPECT_EQ(info.BaseVersion().Parts(), (std::vector<uint32_t>{3, 1, 0, 0}));

  CVersionInfo onlyCurrent;
  ASSERT_TRUE(onlyCurrent.LoadFromUrl(W(server.Url("/only-current.xml")).c_str()));
  EXPECT_EQ(onlyCurrent.CheckText(L"0.1"), 2);  // no base version: never required

  for (const char* route : {"/error.xml", "/text", "/status/404", "/huge.xml"}) {
    CVersionInfo failed;
    EXPECT_FALSE(failed.LoadFromUrl(W(server.Url(route)).c_str())) << route;
    EXPECT_EQ(failed.CheckText(L"0.1"), 0) << route;
  }
  EXPECT_FALSE(info.LoadFromUrl(L"http://127.0.0.1:1/version.xml"));
  EXPECT_EQ(info.CheckText(L"3.1.0.5"), 2);  // a failed load leaves what was read
}

class VersionCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root/>");
    ASSERT_TRUE(GetAppConfig()->AddFile(W(path).c_str(), L"", 0));
  }
  void Set(const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    GetAppConfig()->SetString(section, key, value.c_str());
  }
  void SetUp() override {
    server_.SetRoute("/v1.xml", File(VersionFile("3.1.19", "3.1.25")));
    server_.SetRoute("/v2.xml", File(VersionFile("3.1.21", "3.1.25")));
    Set(L"root", L"debug", L"0");
    Set(L"version", L"main", L"3.1");
    Set(L"version", L"build", L"20");
  }
  TestHttp::Server server_;
};

TEST_F(VersionCheck, RequiredOfferedOrNone) {
  Set(L"update", L"version", W(server_.Url("/v1.xml")));
  EXPECT_EQ(CheckServerVersion(), 2);  // 3.1.20 against 3.1.19 and 3.1.25
  Set(L"update", L"version", W(server_.Url("/v2.xml")));
  EXPECT_EQ(CheckServerVersion(), 1);
  Set(L"version", L"build", L"");
  Set(L"version", L"main", L"3.1.25");
  EXPECT_EQ(CheckServerVersion(), 0);
  Set(L"update", L"version", W(server_.Url("/status/500")));
  EXPECT_EQ(CheckServerVersion(), 0);
}

TEST_F(VersionCheck, DebugOrNoAddressNeverAsks) {
  Set(L"update", L"version", W(server_.Url("/v2.xml")));
  Set(L"root", L"debug", L"1");
  EXPECT_EQ(CheckServerVersion(), 0);
  Set(L"root", L"debug", L"0");
  Set(L"update", L"version", L"");
  EXPECT_EQ(CheckServerVersion(), 0);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(VersionCheck, TheAddressIsExpandedFirst) {
  Set(L"update", L"version", W(server_.Url("/v%n%.xml")));
  int expansions = 0;
  EXPECT_EQ(CheckServerVersion([&](std::wstring& url) {
              ++expansions;
              url.replace(url.find(L"%n%"), 3, L"2");
              url += L"?tid=42";
            }),
            1);
  EXPECT_EQ(expansions, 1);
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].target, "/v2.xml?tid=42");
}

}  // namespace
