#include <gtest/gtest.h>

#include "Common/LibKillProcDll.h"
#include "Common/LibUser32.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

struct ProgramFolder {
  explicit ProgramFolder(const std::string& folder) { Platform::SetModuleFolder(Platform::Utf8ToWide(folder)); }
  ~ProgramFolder() { Platform::SetModuleFolder(L""); }
};

TEST(LibProxies, TheProcessLibraryIsAskedByNameWhenItIsThere) {
  ProgramFolder folder(TestEnv::TestBinDir() + "/Common/fakekillproc/");
  CLibKillProcDll library;
  ASSERT_EQ(library.IsLoaded(), 1);
  EXPECT_EQ(library.FindProcByName("POWERPNT.EXE"), 1);
  EXPECT_EQ(library.FindProcByName("other"), 0);
  EXPECT_EQ(library.KillProcByName("POWERPNT.EXE"), 1);
  EXPECT_EQ(library.KillProcByName(nullptr), 0);
}

// The program folder's own library finds and ends only what the office area started, here nothing.
TEST(LibProxies, TheProgramsProcessLibraryFindsNothingTheOfficeDidNotStart) {
  ProgramFolder folder(TestEnv::BinDir() + "/");
  CLibKillProcDll killer;
  ASSERT_EQ(killer.IsLoaded(), 1);
  EXPECT_EQ(killer.FindProcByName("POWERPNT.EXE"), 0);
  EXPECT_EQ(killer.KillProcByName("POWERPNT.EXE"), 0);
}

TEST(LibProxies, MissingLibrariesFindAndChangeNothing) {
  ProgramFolder folder(TestEnv::Root() + "/");
  CLibUser32 user32;
  EXPECT_FALSE(user32.HasChangeWindowMessageFilter());
  EXPECT_FALSE(user32.ChangeWindowMessageFilter(74, 1));
  EXPECT_FALSE(user32.ChangeWindowMessageFilterEx(nullptr, 74, 1, nullptr));
}

}  // namespace
