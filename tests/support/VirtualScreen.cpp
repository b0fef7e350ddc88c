#include "support/VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace TestEnv {
namespace {

class Xvfb {
 public:
  explicit Xvfb(const char* geometry) { started_ = Start(geometry); }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return started_; }
  const std::string& Why() const { return why_; }
  const std::string& Number() const { return number_; }

 private:
  bool Fail(const char* reason) {
    why_ = reason;
    return false;
  }

  bool Start(const char* geometry) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return Fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // Nothing of the test's output may stay open in the server.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", geometry, "-br", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = 0;
      close(fds[0]);
      return Fail("Xvfb cannot be started (is the xvfb package installed?)");
    }
    number_.clear();
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
    close(fds[0]);
    if (number_.empty()) return Fail("Xvfb started but named no display");
    return true;
  }

  pid_t pid_ = 0;
  bool started_ = false;
  std::string number_;
  std::string why_;
};

}  // namespace

bool UseVirtualScreen(std::string* why, const char* geometry) {
  static Xvfb screen(geometry);
  if (!screen.Started()) {
    *why = screen.Why();
    return false;
  }
  setenv("DISPLAY", (":" + screen.Number()).c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  // Synthetic X events (gdk_test_simulate_*) are core events, which GTK reads with this set.
  setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
  return true;
}

}  // namespace TestEnv
