#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Updater.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/main/ClientWiring.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TEST(VersionCheckUpdater, PathReplacesOnlyTheProgramFoldersName) {
  EXPECT_EQ(UpdaterPath(L"/opt/Tessel/apps/Tessel/"), L"/opt/Tessel/apps/Updrift/Updrift.exe");
  EXPECT_EQ(UpdaterPath(L"/home/u/TesselTessel/"), L"/home/u/UpdriftUpdrift/Updrift.exe");
  EXPECT_EQ(UpdaterPath(L"/srv/Tessel/client/"), L"/srv/Tessel/client/Updrift.exe");
  EXPECT_EQ(UpdaterPath(L"/srv/tessel/"), L"/srv/tessel/Updrift.exe");  // case counts
}

class VersionCheckStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestEnv::WriteFile(TestEnv::Root() + "/cfg/Default.cfg", "<Root/>");
    ASSERT_TRUE(GetAppConfig()->AddFile(W(TestEnv::Root() + "/cfg/Default.cfg").c_str(), L"", 0));
  }
  void SetUp() override {
    // The client in ".../Tessel/Tessel/", its updater in ".../Tessel/Updrift/".
    const fs::path base = fs::path(TestEnv::Root()) / "Tessel";
    fs::create_directories(base / "Tessel");
    fs::create_directories(base / "Updrift");
    updater_ = (base / "Updrift" / "Updrift").string();
    fs::copy_file(TestEnv::TestBinDir() + "/Tessel/core/UpdaterStub", updater_, fs::copy_options::overwrite_existing);
    Platform::SetModuleFolder(W((base / "Tessel").string() + "/"));
    fs::remove(Recorded());
  }
  void TearDown() override { Platform::SetModuleFolder(L""); }
  static std::string Recorded() { return TestEnv::Root() + "/home/updrift-command.txt"; }
  std::string updater_;
};

TEST_F(VersionCheckStart, TheUpdaterGetsTypeAndExpandedServer) {
  GetAppConfig()->SetString(L"update", L"server", L"http://update.example/%uid%/list.xml");
  ASSERT_TRUE(Load_Updrift(2, [](std::wstring& url) { url.replace(url.find(L"%uid%"), 5, L"0"); }));
  ASSERT_TRUE(TestEnv::WaitFor([] { return TestEnv::FileExists(Recorded()); }));
  EXPECT_EQ(TestEnv::ReadFile(Recorded()), "#^#type=2#^#server=http://update.example/0/list.xml#^#\n");

  fs::remove(Recorded());
  GetAppConfig()->SetString(L"update", L"server", L"");
  ASSERT_TRUE(Load_Updrift(1));
  ASSERT_TRUE(TestEnv::WaitFor([] { return TestEnv::FileExists(Recorded()); }));
  EXPECT_EQ(TestEnv::ReadFile(Recorded()), "#^#type=1#^#server=#^#\n");
}

using SecretsInLog = VersionCheckStart;

// The updater needs the expanded address; the log keeps the user's secrets out of it.
TEST_F(SecretsInLog, TheUpdaterStartIsLoggedWithoutPasswordOrToken) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  GetAppConfig()->SetString(L"update", L"server", L"http://update.example/list.xml?u=%pwd%&t=%token%");
  ASSERT_TRUE(Load_Updrift(1, [](std::wstring& url) {
    url.replace(url.find(L"%pwd%"), 5, L"pw-secret-1");
    url.replace(url.find(L"%token%"), 7, L"tk-secret-2");
  }));
  ASSERT_TRUE(TestEnv::WaitFor([] { return TestEnv::FileExists(Recorded()); }));
  EXPECT_EQ(TestEnv::ReadFile(Recorded()),
            "#^#type=1#^#server=http://update.example/list.xml?u=pw-secret-1&t=tk-secret-2#^#\n");
  EXPECT_EQ(log.Find(L"Load_Updrift()", L"Load Updater:#^#type=1#^#server=http://update.example/list.xml?u=***&t=***#^#")
                .size(),
            1u);
  for (const RecordedLog::Record& record : log.Records())
    EXPECT_EQ(record.text.find(L"secret"), std::wstring::npos) << Platform::WideToUtf8(record.text);
  GetAppConfig()->SetString(L"update", L"server", L"");
}

TEST_F(VersionCheckStart, NoUpdaterNoStart) {
  fs::remove(updater_);
  EXPECT_FALSE(Load_Updrift(2));
  TestEnv::WriteFile(updater_, "");
  EXPECT_FALSE(Load_Updrift(2));  // an empty file is no updater
}

std::string VersionFile(const std::string& base) {
  return "<Update><Version>3.1.25</Version><BaseVersion>" + base + "</BaseVersion></Update>";
}

bool QuitPosted() {
  MSG msg;
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
  return quit;
}

class VersionCheckClient : public VersionCheckStart {
 protected:
  void SetUp() override {
    VersionCheckStart::SetUp();
    TestHttp::Response offered, required;
    offered.body = VersionFile("3.1.19");
    required.body = VersionFile("3.1.21");
    server_.SetRoute("/offered.xml", offered);
    server_.SetRoute("/required.xml", required);
    GetAppConfig()->SetString(L"version", L"main", L"3.1");
    GetAppConfig()->SetString(L"version", L"build", L"20");
    GetAppConfig()->SetString(L"update", L"server", L"");
  }
  void Offer(const char* route) {
    GetAppConfig()->SetString(L"update", L"version", W(server_.Url(route)).c_str());
  }
  TestHttp::Server server_;
};

TEST_F(VersionCheckClient, OfferedUpdateStartsTheUpdaterAndTheClient) {
  Offer("/offered.xml");
  int boxes = 0;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest&) { return ++boxes, IDOK; });
  WireClient();
  HWND window = Tessel::Instance()->Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(boxes, 0);
  ASSERT_TRUE(TestEnv::WaitFor([] { return TestEnv::FileExists(Recorded()); }));
  EXPECT_EQ(TestEnv::ReadFile(Recorded()), "#^#type=2#^#server=#^#\n");
  // The version address was expanded: a tick count keeps caches from answering.
  EXPECT_NE(server_.Requests().at(0).target.find("tid="), std::string::npos);
  DestroyWindow(window);
  QuitPosted();
}

TEST_F(VersionCheckClient, RequiredUpdateStartsTheUpdaterOnlyAfterOk) {
  Offer("/required.xml");
  std::vector<std::wstring> texts;
  INT_PTR answer = IDCANCEL;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
    texts.push_back(request.text);
    return answer;
  });
  EXPECT_EQ(Tessel::Instance()->Create(), nullptr);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FALSE(QuitPosted());
  EXPECT_FALSE(TestEnv::FileExists(Recorded()));

  answer = IDOK;
  EXPECT_EQ(Tessel::Instance()->Create(), nullptr);
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_TRUE(QuitPosted());
  ASSERT_TRUE(TestEnv::WaitFor([] { return TestEnv::FileExists(Recorded()); }));
  EXPECT_EQ(TestEnv::ReadFile(Recorded()), "#^#type=1#^#server=#^#\n");
}

// The core keeps the installed version, its numbers and text, from its creation on.
TEST_F(VersionCheckClient, TheInstalledVersionIsKeptWithItsText) {
  GetAppConfig()->SetString(L"update", L"version", L"");
  const struct {
    const wchar_t* main;
    const wchar_t* build;
    std::vector<uint32_t> parts;
    const wchar_t* text;
  } cases[] = {{L"3.1.0", L"20", {3, 1, 0, 20}, L"3.1.0.20"},
               {L"3.1.0.20", L"5", {3, 1, 0, 20, 5}, L"3.1.0.20(5)"},
               {L"3.1", L"20", {3, 1, 20}, L""},
               {L"3.1.0.9", L"", {3, 1, 0, 9}, L"3.1.0.9"}};
  for (const auto& c : cases) {
    GetAppConfig()->SetString(L"version", L"main", c.main);
    GetAppConfig()->SetString(L"version", L"build", c.build);
    HWND window = Tessel::Instance()->Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Tessel::Instance()->GetLocalVersion().Parts(), c.parts) << Platform::WideToUtf8(c.main);
    EXPECT_EQ(Tessel::Instance()->GetLocalVersionText(), c.text) << Platform::WideToUtf8(c.main);
    DestroyWindow(window);
  }
}

}  // namespace
