// LocalDB in a process of its own, as a user other than root when the test can switch to one,
// and what that process's exit does with a database still started.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct Account {
  uid_t uid;
  gid_t gid;
};

// Runs the helper in a fresh environment whose folders all lie in `home`, as `account` when one
// is given. Returns the exit status (126 when the helper could not be started at all).
int RunHelper(const std::string& home, const Account* account, const std::string& output) {
  const std::string helper = TestEnv::TestBinDir() + "/Tessel/db/LocalDbUser";
  const std::string library = TestEnv::BinDir() + "/Tracewell.dll";
  const std::string log = home + "/client.log";
  std::vector<std::string> env = {"HOME=" + home,
                                  "TMPDIR=" + home + "/tmp",
                                  "XDG_RUNTIME_DIR=" + home + "/run",
                                  "XDG_DOCUMENTS_DIR=" + home + "/Documents",
                                  "XDG_DATA_HOME=" + home + "/.local/share",
                                  "XDG_CONFIG_HOME=" + home + "/.config",
                                  "PATH=/usr/bin:/bin"};
  // A sanitizer build's helper reports as its test does.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> envp, argv = {const_cast<char*>(helper.c_str()), const_cast<char*>("77"),
                                    const_cast<char*>(library.c_str()), const_cast<char*>(log.c_str()), nullptr};
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (account && (setgroups(0, nullptr) != 0 || setgid(account->gid) != 0 || setuid(account->uid) != 0)) _exit(126);
    for (const char* dir : {"/tmp", "/run", "/Documents", "/.local", "/.local/share", "/.config"}) {
      mkdir((home + dir).c_str(), 0700);
    }
    execve(helper.c_str(), argv.data(), envp.data());
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LocalDbProcess, WorksForAUserOtherThanRootAndClosesAtExitWhileStarted) {
  const passwd* nobody = getpwnam("nobody");
  const bool switchUser = geteuid() == 0 && nobody != nullptr;
  if (geteuid() == 0 && !nobody) GTEST_SKIP() << "running as root and there is no user 'nobody' to switch to";
  if (!switchUser) std::printf("already running as uid %u, not root: the helper runs as this user\n", geteuid());

  // The other user's home cannot lie in this test's own folder, which only root may enter.
  std::string home = "/tmp/tessel-localdb-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(home.data()));
  const Account account{switchUser ? nobody->pw_uid : geteuid(), switchUser ? nobody->pw_gid : getegid()};
  ASSERT_EQ(0, chown(home.c_str(), account.uid, account.gid));
  const std::string output = TestEnv::Root() + "/helper.out";

  const int status = RunHelper(home, switchUser ? &account : nullptr, output);
  const std::string log = TestEnv::ReadFile(home + "/client.log");
  const std::string file = home + "/Documents/Quarne/77/77.fdb";
  struct stat info {};
  const bool fileMade = stat(file.c_str(), &info) == 0;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  if (status == 126) GTEST_SKIP() << "the helper could not be started as uid " << account.uid;

  EXPECT_EQ(0, status) << log;
  EXPECT_EQ("found 77\n", TestEnv::ReadFile(output));
  ASSERT_TRUE(fileMade);
  EXPECT_EQ(account.uid, info.st_uid);
  EXPECT_EQ(2, CountLines(log, "LocalDB::Startup() Sucess!")) << log;
  // One shut-down by the helper, one by LocalDB's exit while started.
  EXPECT_EQ(2, CountLines(log, "LocalDB::Shutdown() Sucess!")) << log;
}

}  // namespace
