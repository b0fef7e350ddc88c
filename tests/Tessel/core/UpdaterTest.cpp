#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/core/Updater.h"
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

TEST_F(VersionCheckStart, NoUpdaterNoStart) {
  fs::remove(updater_);
  EXPECT_FALSE(Load_Updrift(2));
  TestEnv::WriteFile(updater_, "");
  EXPECT_FALSE(Load_Updrift(2));  // an empty file is no updater
}

}  // namespace
