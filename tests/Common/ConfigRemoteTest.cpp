#include <gtest/gtest.h>

#include <string>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/Paths.h"
#include "Common/SPItemList.h"
#include "Platform/kernel/Kernel.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TestHttp::Response Ok(const std::string& body) {
  TestHttp::Response response;
  response.body = body;
  return response;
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

TEST(ConfigRemote, UserSettingsFromTheServerWin) {
  TestHttp::Server server;
  server.SetRoute("/usersettings.xml",
                  Ok("<Root><Section value=\"config\"><item key=\"color\" value=\"7\"/></Section></Root>"));
  const std::string local = TestEnv::Root() + "/settings/Default.cfg";
  TestEnv::WriteFile(local, "<Root><Section value=\"config\"><item key=\"color\" value=\"3\"/>"
                            "<item key=\"sound\" value=\"1\"/></Section></Root>");
  const std::string remote = TestEnv::Root() + "/settings/usersettings.xml";
  CConfigMgr config;
  ASSERT_TRUE(config.AddFile(W(local).c_str(), L"", 0));
  ASSERT_TRUE(config.AddFile(W(remote).c_str(), W(server.Url("/usersettings.xml")).c_str(), 1));
  EXPECT_EQ(config.GetInt(L"config", L"color"), 7);
  EXPECT_EQ(config.GetInt(L"config", L"sound"), 1);

  // A failed fetch fails the source, and the copy an earlier fetch left is not read.
  CConfigMgr later;
  EXPECT_FALSE(later.AddFile(W(remote).c_str(), W(server.Url("/status/503")).c_str(), 1));
  EXPECT_EQ(later.GetInt(L"config", L"color", -1), -1);
  EXPECT_EQ(TestEnv::ReadFile(remote), "<Root><Section value=\"config\"><item key=\"color\" value=\"7\"/></Section></Root>");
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

}  // namespace
