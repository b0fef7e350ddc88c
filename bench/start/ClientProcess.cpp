#include "ClientProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

extern char** environ;

namespace Bench {

namespace {

const wchar_t kCore[] = L"__Tessel__";
const UINT kExitRequest = 1128;
const WPARAM kEndClient = 1001;

pid_t Spawn(const std::string& program) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

bool Reaped(pid_t pid, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

bool ClientProcess::Start() {
  pid_ = Spawn(TestEnv::BinDir() + "/Tessel");
  return pid_ > 0;
}

bool ClientProcess::WaitAnswering(int ms) {
  return TestEnv::WaitFor([&] { return SendCommand(0, std::string()); }, ms);
}

bool ClientProcess::SendCommand(unsigned long id, const std::string& payload) {
  HWND core = FindWindowW(kCore, kCore);
  if (!core) return false;
  COPYDATASTRUCT copy{id, static_cast<DWORD>(payload.size()), const_cast<char*>(payload.data())};
  SetLastError(0);
  SendMessageW(core, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return GetLastError() == 0;
}

void ClientProcess::End() {
  if (pid_ <= 0) return;
  if (HWND core = FindWindowW(kCore, kCore)) PostMessageW(core, kExitRequest, kEndClient, 0);
  if (!Reaped(pid_, 10000)) {
    kill(pid_, SIGKILL);
    Reaped(pid_, 10000);
  }
  pid_ = -1;
}

double ClientProcess::CpuMs() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the program's name, which is in parentheses and may hold spaces.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int n = 3; fields >> field && n <= 15; ++n) {
    if (n == 14 || n == 15) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool RunToExit(const char* program) {
  const pid_t pid = Spawn(program);
  return pid > 0 && Reaped(pid, 10000);
}

Program::Program(const std::string& path) : pid_(Spawn(path)) {}

Program::~Program() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!Reaped(pid_, 10000)) {
    kill(pid_, SIGKILL);
    Reaped(pid_, 10000);
  }
}

}  // namespace Bench
