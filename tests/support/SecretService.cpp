#include "support/SecretService.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace TestEnv {
namespace {

// Starts `args` with its standard input from `input` (null: none) and its standard output into
// `output` (null: nowhere); 0 when it did not start.
pid_t Spawn(std::vector<std::string> args, int input, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

class SecretBus {
 public:
  explicit SecretBus(bool withSecrets) { started_ = Start(withSecrets); }
  ~SecretBus() {
    Stop(keyring_);
    Stop(bus_);
  }
  bool Started() const { return started_; }
  const std::string& Why() const { return why_; }

 private:
  bool Fail(const char* reason) {
    why_ = reason;
    return false;
  }

  bool Start(bool withSecrets) {
    const std::string folder = Root() + "/session-bus";
    WriteFile(folder + "/bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><listen>unix:dir=" + folder + "</listen><auth>EXTERNAL</auth>\n"
              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    int address[2];
    if (pipe2(address, O_CLOEXEC) != 0) return Fail("no pipe");
    bus_ = Spawn({"dbus-daemon", "--config-file=" + folder + "/bus.conf", "--nofork", "--print-address=1"}, -1,
                 address[1]);
    close(address[1]);
    std::string text;
    pollfd wait{address[0], POLLIN, 0};
    char c = 0;
    while (bus_ && poll(&wait, 1, 10000) > 0 && read(address[0], &c, 1) == 1 && c != '\n') text += c;
    close(address[0]);
    if (!bus_) return Fail("dbus-daemon cannot be started (is the dbus-daemon package installed?)");
    if (text.empty()) return Fail("dbus-daemon started but named no address");
    setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
    return !withSecrets || StartKeyring();
  }

  // The keyring's password on its input unlocks (and at the first start creates) the login
  // keyring, which becomes the default collection.
  bool StartKeyring() {
    int password[2];
    if (pipe2(password, O_CLOEXEC) != 0) return Fail("no pipe");
    keyring_ = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, password[0], -1);
    close(password[0]);
    const ssize_t written = write(password[1], "test-keyring", 12);
    close(password[1]);
    if (!keyring_ || written != 12) return Fail("gnome-keyring-daemon cannot be started (is gnome-keyring installed?)");
    const auto owned = [] {
      return Output({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"})
                 .find("boolean true") != std::string::npos;
    };
    if (!WaitFor(owned, 10000)) return Fail("the secret service never appeared on the bus");
    return true;
  }

  pid_t bus_ = 0;
  pid_t keyring_ = 0;
  bool started_ = false;
  std::string why_;
};

}  // namespace

bool UseSecretService(std::string* why, bool withSecrets) {
  static SecretBus bus(withSecrets);
  if (!bus.Started()) {
    *why = bus.Why();
    return false;
  }
  return true;
}

}  // namespace TestEnv
