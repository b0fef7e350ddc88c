#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

bool IsPrivateFolder(const std::wstring& folder) {
  struct stat st;
  return stat(Platform::WideToUtf8(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700;
}

TEST(PathsFolders, UserFoldersAreMadeWithTheirLayout) {
  const std::wstring documents = W(TestEnv::Root() + "/home/Documents/");
  const std::wstring local = W(TestEnv::Root() + "/home/.local/share/");
  struct Case {
    std::wstring folder;
    std::wstring expected;
  } cases[] = {
      {GetDocumentsFolder(), documents + L"Quarne/"},
      {GetDocumentsFolder(L"skins", L"Other"), documents + L"Other/skins/"},
      {GetUserDataFolder(0, L"config"), documents + L"Quarne/0/config/"},
      {GetUserDataFolder(12345), documents + L"Quarne/12345/"},
      {GetTempFolder(), local + L"Temp/"},
      {GetTempFolder(L"images"), local + L"Temp/images/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.folder, c.expected);
    EXPECT_TRUE(IsPrivateFolder(c.folder)) << Platform::WideToUtf8(c.folder);
  }
}

TEST(PathsFolders, WithoutKnownFoldersTempFallsBackAndDocumentsIsEmpty) {
  const std::string home = Platform::GetEnv("HOME"), data = Platform::GetEnv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "", 1);
  EXPECT_EQ(GetTempFolder(L"sub"), W(TestEnv::Root() + "/home/Documents/Temp/"));  // documents still known
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(GetDocumentsFolder(), L"");
  EXPECT_EQ(GetUserDataFolder(1), L"");
  EXPECT_EQ(GetTempFolder(), L"");
  EXPECT_EQ(MakeTempFilePath(), L"");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
}

TEST(PathsFolders, TempFileNameCarriesTheTickCount) {
  Platform::ManualClock clock(0x1234abcdull);
  Platform::ScopedClock installed(clock);
  EXPECT_EQ(MakeTempFilePath(L"send"), GetTempFolder(L"send") + L"wqpd1234abcd.tmp");
  clock.Set(0x10);
  EXPECT_EQ(MakeTempFilePath(), GetTempFolder() + L"wqpd00000010.tmp");
  EXPECT_EQ(MakeTempFilePath(nullptr, L"WQPD-"), GetTempFolder() + L"WQPD-00000010.tmp");  // the updater's
  EXPECT_FALSE(FileExists(MakeTempFilePath().c_str()));
}

TEST(PathsFolders, ExistenceLengthAndFolderCreation) {
  const std::string base = TestEnv::Root() + "/exist";
  TestEnv::WriteFile(base + "/five.bin", "12345");
  TestEnv::WriteFile(base + "/empty.bin", "");
  EXPECT_EQ(FileExists(W(base + "/five.bin").c_str()), 1);
  EXPECT_EQ(FileExists(W(base).c_str()), 1);
  EXPECT_EQ(FileExists(W(base + "/none").c_str()), 0);
  EXPECT_EQ(FileExists(nullptr), 0);
  EXPECT_EQ(GetFileLength(W(base + "/five.bin").c_str()), 5u);
  EXPECT_EQ(GetFileLength(W(base + "/empty.bin").c_str()), 0u);
  EXPECT_EQ(GetFileLength(W(base + "/none").c_str()), 0u);
  EXPECT_EQ(GetFileLength(nullptr), 0u);
  EXPECT_EQ(GetShortPath(W(base + "/none").c_str()), W(base + "/none"));

  const std::wstring deep = W(base + "/a/b/c/");
  EXPECT_EQ(CreateFolderPath(deep.c_str()), 1);
  EXPECT_TRUE(IsPrivateFolder(deep));
  EXPECT_EQ(CreateFolderPath(deep.c_str()), 1);  // already there
  EXPECT_EQ(CreateFolderPath(W(base + "/five.bin/sub").c_str()), 0);
}

TEST(PathsFolders, DeleteFolderContentsByPrefix) {
  const std::string base = TestEnv::Root() + "/cleanup/";
  for (const char* file : {"wqpd1.tmp", "keep.txt", "wqpdsub/wqpd2.tmp", "wqpdsub/other.txt", "plain/wqpd3.tmp",
                           "wqpdgone/wqpd4.tmp"})
    TestEnv::WriteFile(base + file, "x");
  // A link to a folder outside is removed as a link, never followed.
  TestEnv::WriteFile(TestEnv::Root() + "/outside/wqpd5.tmp", "x");
  ASSERT_EQ(symlink((TestEnv::Root() + "/outside").c_str(), (base + "wqpdlink").c_str()), 0);

  EXPECT_EQ(DeleteFolderContents(W(base).c_str(), L"wqpd", 1), 0);  // not empty afterwards: stays
  EXPECT_FALSE(TestEnv::FileExists(base + "wqpd1.tmp"));
  EXPECT_TRUE(TestEnv::FileExists(base + "keep.txt"));
  EXPECT_FALSE(TestEnv::FileExists(base + "wqpdsub/wqpd2.tmp"));
  EXPECT_TRUE(TestEnv::FileExists(base + "wqpdsub/other.txt"));
  EXPECT_TRUE(TestEnv::FileExists(base + "plain/wqpd3.tmp"));  // the folder's name does not match
  EXPECT_FALSE(TestEnv::FileExists(base + "wqpdgone"));        // emptied and removed
  EXPECT_FALSE(TestEnv::FileExists(base + "wqpdlink"));
  EXPECT_TRUE(TestEnv::FileExists(TestEnv::Root() + "/outside/wqpd5.tmp"));

  EXPECT_EQ(DeleteFolderContents(W(base).c_str(), nullptr, 0), 1);
  EXPECT_TRUE(TestEnv::FileExists(base));
  EXPECT_FALSE(TestEnv::FileExists(base + "keep.txt"));
  EXPECT_TRUE(TestEnv::FileExists(base + "plain"));  // sub-folders kept without removeFolder
  EXPECT_EQ(DeleteFolderContents(W(base).c_str(), nullptr, 1), 1);
  EXPECT_FALSE(TestEnv::FileExists(base));
}

}  // namespace
