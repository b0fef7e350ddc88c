#include "support/TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
std::string g_root;
bool g_keepRoot = false;  // a folder the caller gave: it outlives the program
}

namespace TestEnv {

const std::string& Root() { return g_root; }

void PrepareEnvironment() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessel-test-XXXXXX";
  char* made = mkdtemp(pattern.data());
  if (!made) {
    perror("mkdtemp");
    exit(2);
  }
  PrepareEnvironment(made);
  g_keepRoot = false;
}

void PrepareEnvironment(const std::string& root) {
  g_root = root;
  g_keepRoot = true;
  mkdir(g_root.c_str(), 0700);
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
  const std::string desktop = SourceDir() + "/tests/support/desktop";
  setenv("PATH", (desktop + ":" + (path && *path ? path : "/usr/local/bin:/usr/bin:/bin")).c_str(), 1);
  // Windows never reach the developer's screen; display tests start a virtual one of their own.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Nor do secrets reach the developer's keyring: the secret store tests start a bus of their own.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void CleanupEnvironment() {
  if (g_root.empty() || g_keepRoot || getenv("TESSEL_KEEP_TEST_FOLDER")) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_root, ignored);
}

std::string BinDir() { return TESSEL_BIN_DIR; }

std::string TestBinDir() { return TESSEL_TEST_BIN_DIR; }

std::string SourceDir() { return TESSEL_SOURCE_DIR; }

bool WaitFor(const std::function<bool()>& pred, int realTimeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

namespace {

// Starts the program (looked up on PATH) with the file actions given.
bool Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions, pid_t* pid) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return posix_spawnp(pid, argv[0], actions, nullptr, argv.data(), environ) == 0;
}

}  // namespace

std::string Output(const std::vector<std::string>& args, bool* succeeded) {
  if (succeeded) *succeeded = false;
  int out[2];
  if (args.empty() || pipe2(out, O_CLOEXEC) != 0) return std::string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t pid = 0;
  const bool started = Spawn(args, &actions, &pid);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t got; started && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  if (succeeded) *succeeded = started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return text;
}

Ran Run(const std::vector<std::string>& args) {
  Ran ran;
  if (args.empty()) return ran;
  static int runs = 0;
  const std::string base = Root() + "/run-" + std::to_string(++runs);
  const std::string outPath = base + ".out", errPath = base + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const bool started = Spawn(args, &actions, &pid);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ran.exitCode = WEXITSTATUS(status);
  ran.out = ReadFile(outPath);
  ran.err = ReadFile(errPath);
  return ran;
}

void WriteFile(const std::string& path, const std::string& contents) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace TestEnv
