#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Common/FileReader.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TEST(FilesReader, SizeAndPositionedReads) {
  const std::string path = TestEnv::Root() + "/files/ten.bin";
  TestEnv::WriteFile(path, "0123456789");
  Common::CFileReader reader;
  EXPECT_EQ(reader.Open(W(path).c_str()), 10);
  char buffer[16] = {0};
  EXPECT_EQ(reader.Read(buffer, 3, 0), 3);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(reader.Read(buffer, 3, -1), 3);  // goes on from the current position
  EXPECT_EQ(std::string(buffer, 3), "345");
  EXPECT_EQ(reader.Read(buffer, 16, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(reader.Read(nullptr, 3, 0), 0);
  EXPECT_EQ(reader.Read(buffer, 0, 0), 0);
  reader.Close();
  EXPECT_EQ(reader.Read(buffer, 3, 0), 0);
}

TEST(FilesReader, MissingAndEmptyFilesOpenNothing) {
  const std::string empty = TestEnv::Root() + "/files/empty.bin";
  TestEnv::WriteFile(empty, "");
  Common::CFileReader reader;
  char buffer[4];
  for (const std::string& path : {empty, TestEnv::Root() + "/files/none.bin"}) {
    EXPECT_EQ(reader.Open(W(path).c_str()), 0) << path;
    EXPECT_EQ(reader.Read(buffer, 4, 0), 0);
  }
}

TEST(FilesWriter, WritesAtOffsetsAndReportsFailures) {
  const std::string path = TestEnv::Root() + "/files/out.bin";
  TestEnv::WriteFile(path, "old contents that go away");
  Common::CFileWriter writer;
  ASSERT_EQ(writer.Open(W(path).c_str()), 0);
  EXPECT_EQ(writer.Write("abcdef", 6, 0), 6);
  EXPECT_EQ(writer.Write("XY", 2, 2), 2);
  EXPECT_EQ(writer.Write("!", 1, -1), 1);
  EXPECT_EQ(writer.Write("z", 0, 0), 0);
  EXPECT_EQ(writer.Write(nullptr, 3, 0), 0);
  writer.Close();
  EXPECT_EQ(TestEnv::ReadFile(path), "abXY!f");
  EXPECT_EQ(writer.Write("a", 1, 0), 0);

  const std::string fresh = TestEnv::Root() + "/files/fresh.bin";
  ASSERT_EQ(writer.Open(W(fresh).c_str()), 0);
  writer.Close();
  struct stat st;
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // new files are the user's alone
  EXPECT_EQ(writer.Open(W(TestEnv::Root() + "/no/such/folder/x.bin").c_str()), -1);
}

TEST(FilesKernel, CopyMoveAndSearch) {
  const std::string base = TestEnv::Root() + "/kernel/";
  TestEnv::WriteFile(base + "a.txt", "alpha");
  TestEnv::WriteFile(base + "B.TXT", "beta");
  TestEnv::WriteFile(base + "noext", "n");
  EXPECT_TRUE(CopyFileW(W(base + "a.txt").c_str(), W(base + "c.txt").c_str(), TRUE));
  EXPECT_EQ(TestEnv::ReadFile(base + "c.txt"), "alpha");
  EXPECT_FALSE(CopyFileW(W(base + "B.TXT").c_str(), W(base + "c.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFileExW(W(base + "B.TXT").c_str(), W(base + "c.txt").c_str(), nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(TestEnv::ReadFile(base + "c.txt"), "beta");
  BOOL cancel = TRUE;
  EXPECT_FALSE(CopyFileExW(W(base + "a.txt").c_str(), W(base + "d.txt").c_str(), nullptr, nullptr, &cancel, 0));
  EXPECT_FALSE(TestEnv::FileExists(base + "d.txt"));  // a cancelled copy leaves nothing

  EXPECT_FALSE(MoveFileExW(W(base + "c.txt").c_str(), W(base + "a.txt").c_str(), 0));
  EXPECT_TRUE(MoveFileExW(W(base + "c.txt").c_str(), W(base + "a.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(TestEnv::ReadFile(base + "a.txt"), "beta");

  struct Case {
    const char* pattern;
    int count;
  } cases[] = {{"*.*", 5}, {"*", 5}, {"*.txt", 2}, {"b.*", 1}, {"?.TXT", 2}, {"none*", 0}};
  for (const Case& c : cases) {
    WIN32_FIND_DATAW data;
    int found = 0;
    HANDLE find = FindFirstFileW(W(base + c.pattern).c_str(), &data);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &data)) ++found;
    if (find != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(FindClose(find));
    }
    EXPECT_EQ(found, c.count) << c.pattern;  // "*" lists "." and ".." too
  }
  EXPECT_EQ(GetFileAttributesW(W(base).c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(W(base + "none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(W(base).c_str()));
  EXPECT_FALSE(RemoveDirectoryW(W(base).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
}

// A move to another file system is a copy and a delete, and only where the caller allows it.
TEST(FilesKernel, MoveAcrossFileSystemsCopiesWhenAllowed) {
  const std::string from = TestEnv::Root() + "/moved.txt";
  const std::string other = "/dev/shm/tessel-move-" + std::to_string(getpid()) + ".txt";
  struct stat here {}, there {};
  if (stat(TestEnv::Root().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  TestEnv::WriteFile(from, "old");
  TestEnv::WriteFile(other, "replaced");
  EXPECT_FALSE(MoveFileExW(W(from).c_str(), W(other).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
  EXPECT_FALSE(MoveFileExW(W(from).c_str(), W(other).c_str(), MOVEFILE_COPY_ALLOWED));  // it exists
  EXPECT_TRUE(MoveFileExW(W(from).c_str(), W(other).c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(TestEnv::ReadFile(other), "old");
  EXPECT_FALSE(TestEnv::FileExists(from));
  unlink(other.c_str());
}

}  // namespace
