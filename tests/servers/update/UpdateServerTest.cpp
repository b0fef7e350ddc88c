// The update test server itself: what it publishes from a folder, the faults it can serve, its
// signatures, and the program that runs it by hand.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "Common/InetHttpSocket.h"
#include "Common/MD5.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/wininet/WinInet.h"
#include "Updrift/Signature.h"
#include "servers/update/UpdateServer.h"
#include "support/LineProgram.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

class UpdateServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Started());
    Platform::SetInternetTrustedCaFile(W(server_.CaFile()));
    TestEnv::WriteFile(folder_ + "/Bin/A.dll", std::string(5000, 'a'));
    TestEnv::WriteFile(folder_ + "/readme.txt", "read me");
  }
  void TearDown() override { Platform::SetInternetTrustedCaFile(L""); }

  // The answer to a GET: status, body and the announced length (0 without one).
  struct Got {
    DWORD status = 0;
    std::string body;
    DWORD length = 0;
  };
  Got Get(const std::string& path) {
    CInetHttpSocket http;
    Got got;
    if (!http.OpenUrl(W(server_.Url(path)).c_str())) return got;
    got.status = http.GetStatusCode();
    got.length = http.GetContentLength();
    DWORD size = 0;
    const char* body = http.ReadBody(&size);
    got.body.assign(body, size);
    return got;
  }
  bool Verifies(const std::string& path) {
    return Updrift::VerifySignature(Get(path).body, Get(path + ".sig").body, W(server_.PublicKey()));
  }
  static std::string Md5(const std::string& bytes) {
    return Platform::WideToUtf8(MD5HexOfBytes(bytes.data(), bytes.size()));
  }

  TestServers::UpdateServer server_{TestEnv::Root() + "/certificates"};
  std::string folder_ = TestEnv::Root() + "/release";
};

TEST_F(UpdateServer, AFolderBecomesASignedManifestAndCompressedFilesUnderLowerCasePaths) {
  ASSERT_EQ(server_.PublishFolder(folder_, "/update/"), 2);
  const Got manifest = Get("/update/Update.xml");
  EXPECT_EQ(manifest.status, 200u);
  EXPECT_NE(manifest.body.find("<file url=\"bin/a.dll.z\" md5=\"" + Md5(std::string(5000, 'a')) +
                               "\" c_path=\"Bin\\\" c_fn=\"A.dll\"/>"),
            std::string::npos)
      << manifest.body;
  EXPECT_NE(manifest.body.find("c_path=\"\" c_fn=\"readme.txt\""), std::string::npos) << manifest.body;
  EXPECT_TRUE(Verifies("/update/Update.xml"));
  const Got file = Get("/update/bin/a.dll.z?tid=5");
  EXPECT_EQ(file.status, 200u);
  EXPECT_EQ(file.body, TestServers::ZlibStream(std::string(5000, 'a')));
  EXPECT_EQ(file.length, file.body.size());
  EXPECT_EQ(Get("/update/Bin/A.dll.z").status, 404u);
  EXPECT_EQ(Get("/nothing").status, 404u);
}

TEST_F(UpdateServer, ItServesTheFaultsItIsAskedFor) {
  TestServers::UpdateFaults faults;
  faults.wrongMd5 = "readme.txt";
  faults.truncated = "Bin/A.dll";
  faults.contentLength = false;
  server_.PublishFolder(folder_, "/update/", faults, TestServers::UpdateServer::Signing::kBadSignature);
  const Got manifest = Get("/update/Update.xml");
  EXPECT_EQ(manifest.body.find(Md5("read me")), std::string::npos) << manifest.body;
  EXPECT_FALSE(Verifies("/update/Update.xml"));
  const Got cut = Get("/update/bin/a.dll.z");
  EXPECT_EQ(cut.length, 0u);  // ended by closing
  EXPECT_EQ(cut.body, TestServers::ZlibStream(std::string(5000, 'a')).substr(0, cut.body.size()));
  EXPECT_LT(cut.body.size(), TestServers::ZlibStream(std::string(5000, 'a')).size());

  server_.PutServerList("/list.xml", {{"", "", server_.Url("/update/")}}, TestServers::UpdateServer::Signing::kUnsigned);
  EXPECT_EQ(Get("/list.xml.sig").status, 404u);
  server_.PutRedirect("/moved.xml", "/list.xml");
  const Got moved = Get("/moved.xml");
  EXPECT_EQ(moved.status, 200u);
  EXPECT_NE(moved.body.find("<UpdateFolder>" + server_.Url("/update/") + "</UpdateFolder>"), std::string::npos);

  // Every request is logged, with its query.
  const auto requests = server_.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.front().target, "/update/Update.xml");
  EXPECT_EQ(server_.RequestsOf("/moved.xml"), 1);
  EXPECT_EQ(server_.RequestsOf("/list.xml"), 1);
}

TEST(UpdateServerProgram, ItPrintsWhatTheInstallationNeedsAndLogsRequests) {
  bool ok = false;
  const std::string program = TestEnv::TestBinDir() + "/servers/update/UpdateServer";
  EXPECT_NE(TestEnv::Output({program, "--help"}, &ok).find("usage: UpdateServer"), std::string::npos);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TestEnv::Output({program}, &ok), "");  // no folder: the usage on its error output
  EXPECT_FALSE(ok);

  TestEnv::WriteFile(TestEnv::Root() + "/release/a.txt", "a");
  TestEnv::LineProgram server({program, "--folder", TestEnv::Root() + "/release", "--certificates",
                               TestEnv::Root() + "/program-certificates"});
  const std::string list = server.LineWith("list ");
  ASSERT_EQ(list.compare(0, 5, "list "), 0);
  ASSERT_EQ(server.LineWith("publickey ").size(), std::string("publickey ").size() + 44);
  const std::string ca = server.LineWith("cafile ");
  ASSERT_FALSE(ca.empty());
  Platform::SetInternetTrustedCaFile(W(ca.substr(7)));
  CInetHttpSocket http;
  ASSERT_TRUE(http.OpenUrl(W(list.substr(5) + "?uid=1").c_str()));
  EXPECT_EQ(http.GetStatusCode(), 200u);
  EXPECT_EQ(server.LineWith("request "), "request GET /list.xml?uid=1");
  Platform::SetInternetTrustedCaFile(L"");
  server.Stop(SIGTERM);
}

}  // namespace
