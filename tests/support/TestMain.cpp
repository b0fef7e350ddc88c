// Test main of every test program: the program runs with HOME, the XDG folders and TMPDIR in a
// fresh folder of its own, removed at the end, so no test sees the developer's files or another
// test program's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace {
std::string g_root;
}

namespace TestEnv {
const std::string& Root() { return g_root; }
}  // namespace TestEnv

namespace {

void PrepareEnvironment() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessel-test-XXXXXX";
  char* made = mkdtemp(pattern.data());
  if (!made) {
    perror("mkdtemp");
    exit(2);
  }
  g_root = made;
  const std::string home = g_root + "/home";
  const std::string tmp = g_root + "/tmp";
  const std::string runtime = g_root + "/run";
  for (const std::string& dir : {home, tmp, runtime, home + "/Documents", home + "/.local",
                                 home + "/.local/share", home + "/.config"}) {
    mkdir(dir.c_str(), 0700);
  }
  setenv("HOME", home.c_str(), 1);
  setenv("TMPDIR", tmp.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  // The desktop's handler is a recording stand-in, so a test that opens a document or an address
  // never starts a real browser or viewer.
  const char* path = getenv("PATH");
  const std::string desktop = TestEnv::SourceDir() + "/tests/support/desktop";
  setenv("PATH", (desktop + ":" + (path && *path ? path : "/usr/local/bin:/usr/bin:/bin")).c_str(), 1);
  // Windows never reach the developer's screen; display tests start a virtual one of their own.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

void CleanupEnvironment() {
  if (g_root.empty() || getenv("TESSEL_KEEP_TEST_FOLDER")) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_root, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  PrepareEnvironment();
  testing::InitGoogleMock(&argc, argv);
  int rc = RUN_ALL_TESTS();
  CleanupEnvironment();
  return rc;
}
