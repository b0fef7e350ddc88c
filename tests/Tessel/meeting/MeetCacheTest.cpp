#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/meeting/MeetClient.h"
#include "support/TestSupport.h"

namespace {

class CacheClient : public MEET::CMeetClient {};

class MeetCache : public ::testing::Test {
 protected:
  void SetUp() override {
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return 7; };
    MEET::SetCoreHooks(hooks);
    MeetConnectInfo info;
    info.meetId = 42;
    client_.SetConnectInfo(info);
  }
  void TearDown() override { MEET::SetCoreHooks({}); }

  std::string Folder() const { return Platform::WideToUtf8(client_.GetCacheFolder()); }

  CacheClient client_;
};

TEST_F(MeetCache, TheDefaultFolderIsTheMeetingsUnderTheUsersTemp) {
  const std::string folder = Folder();
  const std::string tail = "/Quarne/7/Temp/cache/42/";
  ASSERT_GE(folder.size(), tail.size());
  EXPECT_EQ(folder.substr(folder.size() - tail.size()), tail);
  EXPECT_EQ(folder, Platform::WideToUtf8(GetUserDataFolder(7, L"Temp")) + "cache/42/");

  const std::string page = "<page id=\"1\"/>";
  client_.WriteCacheFile(L"", L"share_wb", page.data(), static_cast<int>(page.size()));
  EXPECT_EQ(TestEnv::ReadFile(folder + "share_wb.tmp"), page) << "the bytes as written, nothing around them";
  const int size = client_.GetCacheFileSize(L"", L"share_wb");
  ASSERT_EQ(size, static_cast<int>(page.size()));
  std::string read(static_cast<size_t>(size), '\0');
  EXPECT_EQ(client_.ReadCacheFile(L"", L"share_wb", &read[0], size), size);
  EXPECT_EQ(read, page);

  const std::string shorter = "<page/>";
  client_.WriteCacheFile(L"", L"share_wb", shorter.data(), static_cast<int>(shorter.size()));
  EXPECT_EQ(client_.GetCacheFileSize(L"", L"share_wb"), static_cast<int>(shorter.size())) << "replaced, not appended";
}

TEST_F(MeetCache, ASizeChangedBetweenTheCallsReadsNothing) {
  const std::wstring folder = Platform::Utf8ToWide(TestEnv::Root() + "/own cache/");
  client_.WriteCacheFile(folder, L"share_doc", "12345", 5);
  const int size = client_.GetCacheFileSize(folder, L"share_doc");
  ASSERT_EQ(size, 5);
  client_.WriteCacheFile(folder, L"share_doc", "1234567", 7);
  std::string buffer(static_cast<size_t>(size), 'x');
  EXPECT_EQ(client_.ReadCacheFile(folder, L"share_doc", &buffer[0], size), 0);
  EXPECT_EQ(buffer, "xxxxx") << "the buffer is left as it was";
}

TEST_F(MeetCache, AnEmptyFileIsMadeButNeverRead) {
  client_.WriteCacheFile(L"", L"share_ppt", "", 0);
  ASSERT_TRUE(TestEnv::FileExists(Folder() + "share_ppt.tmp"));
  EXPECT_EQ(client_.GetCacheFileSize(L"", L"share_ppt"), 0);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(client_.ReadCacheFile(L"", L"share_ppt", buffer, 0), 0);
  EXPECT_EQ(client_.ReadCacheFile(L"", L"share_ppt", buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST_F(MeetCache, WithoutANameTheTickCountNamesTheFile) {
  Platform::ManualClock clock(0x5e2a7);
  Platform::ScopedClock installed(clock);
  client_.WriteCacheFile(L"", nullptr, "ab", 2);
  EXPECT_EQ(TestEnv::ReadFile(Folder() + "5e2a7.tmp"), "ab");
}

// A name given from outside can never reach beside or above the cache folder.
TEST_F(MeetCache, NamesThatLeaveTheFolderAreRefused) {
  const std::string root = TestEnv::Root() + "/names/";
  const std::wstring folder = Platform::Utf8ToWide(root + "cache/");
  client_.WriteCacheFile(folder, L"kept", "ok", 2);
  for (const wchar_t* name : {L"../escaped", L"sub/inner", L"..\\escaped", L"/abs", L"..", L".", L"", L"c:evil"}) {
    client_.WriteCacheFile(folder, name, "bad", 3);
    EXPECT_EQ(client_.GetCacheFileSize(folder, name), 0) << Platform::WideToUtf8(name);
    char buffer[3] = {};
    EXPECT_EQ(client_.ReadCacheFile(folder, name, buffer, 3), 0) << Platform::WideToUtf8(name);
  }
  EXPECT_FALSE(TestEnv::FileExists(root + "escaped.tmp"));
  EXPECT_FALSE(TestEnv::FileExists(root + "cache/sub"));
  EXPECT_FALSE(TestEnv::FileExists(root + "cache/.tmp"));
  EXPECT_EQ(client_.GetCacheFileSize(folder, L"kept"), 2);
}

}  // namespace
