#include "Platform/kernel/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Modules.h"

extern char** environ;

namespace Platform {
namespace {

const size_t kLongestInput = 4096;

// A pipe holding the whole text with its writing end closed; both ends are closed on exec.
bool FillInputPipe(const std::string& text, int (&ends)[2]) {
  if (text.size() > kLongestInput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (pipe2(ends, O_CLOEXEC) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  const bool written = write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(ends[1]);
  if (!written) {
    close(ends[0]);
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(pid_t pid, bool leadsGroup = false) : pid_(pid), leadsGroup_(leadsGroup) {}
  bool IsSignaled() const override { return done_; }
  pid_t Pid() const { return pid_; }
  bool LeadsGroup() const { return leadsGroup_; }
  DWORD ExitCode() const { return done_ ? exitCode_ : STILL_ACTIVE; }
  void Finish(DWORD code) {
    {
      std::lock_guard<std::mutex> guard(WaitLock());
      if (done_) return;
      exitCode_ = requested_ >= 0 ? static_cast<DWORD>(requested_) : code;
      done_ = true;
    }
    NotifyWaiters(*this);
  }
  void RequestExitCode(UINT code) { requested_ = static_cast<int64_t>(code); }

  // Our own child: reaped by a thread of its own.
  static void WatchChild(std::shared_ptr<ProcessObject> self) {
    std::thread([self] {
      int status = 0;
      while (waitpid(self->pid_, &status, 0) < 0 && errno == EINTR) {
      }
      DWORD code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
      self->Finish(code);
    }).detach();
  }
  // Someone else's process: looked at until it is gone.
  static void WatchForeign(std::shared_ptr<ProcessObject> self) {
    std::thread([self] {
      while (kill(self->pid_, 0) == 0 || errno == EPERM) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      self->Finish(0);
    }).detach();
  }

 private:
  const pid_t pid_;
  const bool leadsGroup_;
  bool done_ = false;
  DWORD exitCode_ = 0;
  std::atomic<int64_t> requested_{-1};
};

struct ProcessEntry {
  DWORD pid;
  DWORD parent;
  std::wstring exe;
};

class SnapshotObject : public KernelObject {
 public:
  std::vector<ProcessEntry> entries;
  size_t next = 0;
};

bool IsExecutable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ResolveExecutable(const std::wstring& program) {
  std::wstring mapped = MapModuleName(program);
  if (mapped.find(L'/') != std::wstring::npos) return WideToUtf8(mapped);
  std::string local = WideToUtf8(ResolveProgramPath(program));
  if (IsExecutable(local)) return local;
  return WideToUtf8(mapped);  // posix_spawnp looks it up in PATH
}

std::vector<ProcessEntry> ListUserProcesses() {
  std::vector<ProcessEntry> list{{0, 0, L"[System Process]"}};
  DIR* proc = opendir("/proc");
  if (!proc) return list;
  const uid_t me = getuid();
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    if (!end || *end || pid <= 0) continue;
    std::string base = std::string("/proc/") + entry->d_name;
    struct stat st;
    if (stat(base.c_str(), &st) != 0 || st.st_uid != me) continue;
    char exe[PATH_MAX];
    ssize_t n = readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
    if (n <= 0) continue;
    exe[n] = 0;
    std::string name(exe);
    const std::string deleted = " (deleted)";
    if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
      name.resize(name.size() - deleted.size());
    name = name.substr(name.rfind('/') + 1);
    list.push_back({static_cast<DWORD>(pid), 0, Utf8ToWide(name)});
  }
  closedir(proc);
  return list;
}

void FillEntry(const ProcessEntry& from, PROCESSENTRY32W* entry) {
  entry->th32ProcessID = from.pid;
  entry->th32ParentProcessID = from.parent;
  entry->cntThreads = 1;
  wcsncpy(entry->szExeFile, from.exe.c_str(), MAX_PATH - 1);
  entry->szExeFile[MAX_PATH - 1] = 0;
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  const char* value = getenv("PATH");
  const std::string list = value ? value : "";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/' && IsExecutable(folder + "/" + name)) return folder + "/" + name;
    start = end + 1;
  }
  return std::string();
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
  std::vector<std::wstring> args;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= n) break;
    std::wstring arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
      size_t slashes = 0;
      while (i < n && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == L'"') {
        arg.append(slashes / 2, L'\\');
        if (slashes % 2) {
          arg += L'"';
        } else if (quoted && i + 1 < n && line[i + 1] == L'"') {
          arg += L'"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, L'\\');
        if (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const std::wstring& argument : arguments) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
      line += argument;
      continue;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : argument) {
      if (c == L'\\') {
        ++backslashes;
        line += c;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      if (c == L'"') line.append(backslashes + 1, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes, L'\\');  // the closing quote must not be escaped
    line += L'"';
  }
  return line;
}

std::wstring CommandLineOf(int argc, char** argv) {
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToWide(argv[i]));
  return JoinCommandLine(arguments);
}

HANDLE StartProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                    const ProcessOptions& options, DWORD* processId) {
  // The text goes into the pipe before the start, so a program that never reads it cannot block
  // the caller, and no write can meet a closed pipe.
  int input[2] = {-1, -1};
  if (options.standardInput && !FillInputPipe(*options.standardInput, input)) return nullptr;
  std::string path = ResolveExecutable(program);
  std::vector<std::string> argStore{path};
  for (const auto& a : arguments) argStore.push_back(WideToUtf8(a));
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string cwd = WideToUtf8(options.currentDirectory);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  if (input[0] >= 0) posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  const std::string output = WideToUtf8(options.outputFile);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  // A program starts as from a shell, with no signal blocked: the client blocks the termination
  // signals in all its threads and waits for them itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (options.ownGroup) {
    posix_spawnattr_setpgroup(&attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attributes, flags);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (input[0] >= 0) close(input[0]);
  if (rc != 0) {
    SetLastErrorFromErrno(rc);
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>(pid, options.ownGroup);
  ProcessObject::WatchChild(process);
  if (processId) *processId = static_cast<DWORD>(pid);
  return RegisterHandle(process);
}

HANDLE StartProcess(const std::wstring& program, const std::vector<std::wstring>& arguments, DWORD* processId,
                    const std::wstring& currentDirectory, const std::string* standardInput) {
  ProcessOptions options;
  options.currentDirectory = currentDirectory;
  options.standardInput = standardInput;
  return StartProcess(program, arguments, options, processId);
}

BOOL EndProcessGroup(HANDLE process) {
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object || !object->LeadsGroup()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The group outlives its leader while the programs it started run; they go with it.
  if (kill(-object->Pid(), SIGKILL) != 0 && errno != ESRCH) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

}  // namespace Platform

using namespace Platform;

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
  std::vector<std::wstring> args = SplitCommandLine(commandLine ? commandLine : L"");
  std::wstring program = applicationName ? std::wstring(applicationName) : std::wstring();
  if (program.empty()) {
    if (args.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    program = args.front();
  }
  if (!args.empty()) args.erase(args.begin());
  DWORD pid = 0;
  HANDLE process = StartProcess(program, args, &pid, currentDirectory ? currentDirectory : L"");
  if (!process) return FALSE;
  if (information) {
    information->hProcess = process;
    DuplicateHandle(nullptr, process, nullptr, &information->hThread, 0, FALSE, 0);
    information->dwProcessId = pid;
    information->dwThreadId = pid;
  } else {
    CloseHandle(process);
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(WaitLock());
  *exitCode = object->ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->RequestExitCode(exitCode);
  if (kill(object->Pid(), SIGKILL) != 0 && errno != ESRCH) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  if (processId == 0 || kill(static_cast<pid_t>(processId), 0) != 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>(static_cast<pid_t>(processId));
  ProcessObject::WatchForeign(process);
  return RegisterHandle(process);
}

void ExitProcess(UINT exitCode) { exit(static_cast<int>(exitCode)); }

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<SnapshotObject>();
  snapshot->entries = ListUserProcesses();
  return RegisterHandle(snapshot);
}

BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  auto object = LookupHandleAs<SnapshotObject>(snapshot);
  if (!object || !entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->next = 0;
  return Process32NextW(snapshot, entry);
}

BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  auto object = LookupHandleAs<SnapshotObject>(snapshot);
  if (!object || !entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (object->next >= object->entries.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  FillEntry(object->entries[object->next++], entry);
  return TRUE;
}
