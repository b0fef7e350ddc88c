// A database file the engine cannot open, damaged or left half-made by a create that failed, is
// kept aside as "<id>.fdb.broken-<date>" and a new one is made in its place; the history then
// comes back from the directory (the login's friend reload). A create that fails leaves nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LocalDbFixture.h"
#include "support/TestSupport.h"

namespace {

class BrokenDatabase : public LocalDbFixture {
 protected:
  static std::string Folder(int userId) { return TestEnv::Root() + "/home/Documents/Quarne/" + std::to_string(userId); }
  // The files of the user's folder whose names start with `prefix`.
  static std::vector<std::string> FilesStarting(int userId, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(userId))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
  }
};

TEST_F(BrokenDatabase, AFileTheEngineCannotOpenIsKeptAsideAndANewOneMade) {
  struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
  };
  const Damage damages[] = {
      {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, 4096); }},
      {"not a database", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "no pages here"; }},
      {"empty", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
      {"overwritten", [](const std::string& path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         for (int i = 0; i < 65536; ++i) file.put(static_cast<char>((i * 7919) >> 3));
       }},
  };
  int user = 7101;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    ++user;
    LocalDB::Instance().Startup(user);
    Exec("insert into tVersion (name, tver) values ('probe', 1)");
    LocalDB::Instance().Shutdown();
    const std::string path = FilePath(user);
    std::ifstream before(path, std::ios::binary);
    damage.apply(path);
    const std::uintmax_t damagedSize = std::filesystem::file_size(path);

    LocalDB::Instance().Startup(user);
    EXPECT_TRUE(LocalDB::Instance().Started());
    EXPECT_EQ(Scalar("select count(*) from tVersion where name = 'probe'"), 0) << "a new file";
    const std::vector<std::string> aside = FilesStarting(user, std::to_string(user) + ".fdb.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(Folder(user) + "/" + aside[0]), damagedSize) << "kept as it was";
    EXPECT_EQ(LocalDB::Instance().SetAside(), Platform::Utf8ToWide(Folder(user) + "/" + aside[0]));
    LocalDB::Instance().Shutdown();

    // Opened again, the new file stays: nothing more is set aside.
    LocalDB::Instance().Startup(user);
    EXPECT_TRUE(LocalDB::Instance().SetAside().empty());
    EXPECT_EQ(FilesStarting(user, std::to_string(user) + ".fdb.broken-").size(), 1u);
    LocalDB::Instance().Shutdown();
  }
}

}  // namespace
