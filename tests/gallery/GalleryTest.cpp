// The gallery run into a temporary folder: a picture of every registered window and state in
// both media, and an index that names them all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "../Tessel/res/ThemeFixture.h"
#include "Gallery.h"
#include "support/TestSupport.h"

namespace {

int RunProgram(const std::string& program, const std::string& folder) {
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The window, made by its own class, got the theme: colours only the theme gives show in it.
bool ShowsTheTheme(const std::vector<uint32_t>& pixels) {
  std::set<uint32_t> theme;
  for (const char* token : {"window-bg", "status-bg", "primary", "caption-bg", "splash-bg"})
    theme.insert(ThemeTest::Colour(ThemeTest::Tokens().at(token)));
  for (uint32_t p : pixels)
    if (theme.count(p)) return true;
  return false;
}

TEST(WindowGallery, WritesEveryRegisteredWindowInBothMediaAndIndexesThem) {
  const std::string folder = TestEnv::Root() + "/gallery";
  ASSERT_EQ(RunProgram(TestEnv::BinDir() + "/WindowGallery", folder), 0);
  const std::string index = TestEnv::ReadFile(folder + "/index.html");
  ASSERT_FALSE(index.empty());
  ASSERT_GE(Gallery::Windows().size(), 8u);
  for (const Gallery::Window& window : Gallery::Windows()) {
    for (const Gallery::State& state : window.states) {
      for (const char* suffix : {"", "-contrast"}) {
        const std::string file = window.name + "-" + state.name + suffix + ".png";
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(ThemeTest::ReadPng(folder + "/" + file, pixels, width, height)) << file;
        EXPECT_GT(ThemeTest::DistinctColours(pixels), 2u) << file << " is blank";
        if (*suffix == '\0') {
          EXPECT_TRUE(ShowsTheTheme(pixels)) << file << " is not on the theme";
        }
        EXPECT_NE(index.find("\"" + file + "\""), std::string::npos) << "index.html does not name " << file;
      }
    }
  }
}

}  // namespace
