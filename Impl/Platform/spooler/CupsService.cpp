// The "Spooler" service on CUPS: the private cupsd that TESSEL_CUPSD_CONFIG configures, which
// this layer starts and stops itself, or the machine's "cups" service through systemctl. Its
// state is read from the server: running while it answers.
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/spooler/CupsPrintSystem.h"
#include "Platform/spooler/Winsvc.h"

extern char** environ;

namespace Platform {
namespace {

const DWORD kStartHint = 10000;
const DWORD kStopHint = 10000;

bool IsSpooler(const std::wstring& name) {
  std::wstring lower = name;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower == L"spooler";
}

bool ServerAnswers() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 1000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

std::string ConfigFolder() { return GetEnv("TESSEL_CUPSD_CONFIG"); }
std::string PidFile() { return ConfigFolder() + "/cupsd.pid"; }
std::string StoppingFile() { return ConfigFolder() + "/cupsd.stopping"; }

// Whether the process has ended but its parent (which may be another program) has not reaped it.
bool IsZombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

// The server this layer started, while it lives (one that ended as this process's child is
// reaped first).
pid_t RecordedPid() {
  std::ifstream in(PidFile());
  long pid = 0;
  if (!(in >> pid) || pid <= 0) return 0;
  waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
  const bool alive = kill(static_cast<pid_t>(pid), 0) == 0 && !IsZombie(static_cast<pid_t>(pid));
  return alive ? static_cast<pid_t>(pid) : 0;
}

// Runs the program from its argument vector; its exit status, or -1 when it could not start.
int Run(std::vector<std::string> arguments, bool wait, pid_t* started = nullptr) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // A server of its own session outlives the program that started it, and writes to its logs.
  if (!wait) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_RDWR, 0);
  }
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;
  if (started) *started = pid;
  if (!wait) return 0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

DWORD CupsPrintSystem::QueryService(const std::wstring& name, ServiceState* state) {
  if (!IsSpooler(name)) return ERROR_SERVICE_DOES_NOT_EXIST;
  *state = ServiceState{SERVICE_STOPPED, 0, 0, 0};
  const bool answers = ServerAnswers();
  if (ConfigFolder().empty() || !RecordedPid()) {
    state->state = answers ? SERVICE_RUNNING : SERVICE_STOPPED;
    return ERROR_SUCCESS;
  }
  struct stat st {};
  if (stat(StoppingFile().c_str(), &st) == 0) *state = ServiceState{SERVICE_STOP_PENDING, 1, kStopHint, 0};
  else if (!answers) *state = ServiceState{SERVICE_START_PENDING, 1, kStartHint, 0};
  else state->state = SERVICE_RUNNING;
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::StartService(const std::wstring& name) {
  ServiceState state;
  const DWORD error = QueryService(name, &state);
  if (error != ERROR_SUCCESS) return error;
  if (state.state != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
  const std::string folder = ConfigFolder();
  if (folder.empty()) return Run({"systemctl", "start", "cups.service"}, true) == 0 ? ERROR_SUCCESS : ERROR_SERVICE_DOES_NOT_EXIST;
  unlink(StoppingFile().c_str());
  pid_t pid = 0;
  if (Run({"cupsd", "-f", "-c", folder + "/cupsd.conf", "-s", folder + "/cups-files.conf"}, false, &pid) != 0) {
    return ERROR_SERVICE_DOES_NOT_EXIST;
  }
  std::ofstream(PidFile()) << pid << "\n";
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::StopService(const std::wstring& name) {
  ServiceState state;
  const DWORD error = QueryService(name, &state);
  if (error != ERROR_SUCCESS) return error;
  if (state.state == SERVICE_STOPPED) return ERROR_SERVICE_NOT_ACTIVE;
  if (ConfigFolder().empty()) {
    return Run({"systemctl", "stop", "cups.service"}, true) == 0 ? ERROR_SUCCESS : ERROR_SERVICE_DOES_NOT_EXIST;
  }
  const pid_t pid = RecordedPid();
  if (!pid) return ERROR_SERVICE_NOT_ACTIVE;
  std::ofstream(StoppingFile()) << pid << "\n";
  kill(pid, SIGTERM);
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::DependentServices(const std::wstring& name, std::vector<std::wstring>* active) {
  if (!IsSpooler(name)) return ERROR_SERVICE_DOES_NOT_EXIST;
  active->clear();
  return ERROR_SUCCESS;
}

}  // namespace Platform
