#include "Common/Process.h"

#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Processes.h"

namespace {

const size_t kLongestTag = 128;
const size_t kLongestHost = 253;

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool ValidHost(const std::string& host) {
  if (host.empty() || host.size() > kLongestHost || host[0] == '-') return false;
  for (char c : host)
    if (!IsHostCharacter(c)) return false;
  return true;
}

bool ValidPort(const std::string& port) {
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  const int value = std::stoi(port);
  return value >= 1 && value <= 65535;
}

bool ValidTag(const std::string& tag) {
  if (tag.empty() || tag.size() > kLongestTag) return false;
  for (unsigned char c : tag)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Seconds on the platform clock: monotonic, so a changed wall clock neither blocks nor repeats
// runs, and tests drive it with the manual clock.
ULONGLONG NowSeconds() { return GetTickCount64() / 1000; }

std::mutex g_runsLock;
std::map<std::string, ULONGLONG> g_lastRuns;

// True when the script may run now (and the run is recorded); otherwise `since` tells the
// seconds since the last run, which may be 0.
bool MayRunNow(const std::string& key, ULONGLONG& since) {
  std::lock_guard<std::mutex> guard(g_runsLock);
  const ULONGLONG now = NowSeconds();
  auto it = g_lastRuns.find(key);
  if (it != g_lastRuns.end() && now - it->second < kCheckScriptIntervalSeconds) {
    since = now - it->second;
    return false;
  }
  g_lastRuns[key] = now;
  return true;
}

bool SameNameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (towlower(a[i]) != towlower(b[i])) return false;
  return true;
}

}  // namespace

int RunProcess(const wchar_t* commandLine, HANDLE* process) {
  if (process) *process = nullptr;
  if (!commandLine || !*commandLine) return 0;
  std::vector<wchar_t> line(commandLine, commandLine + wcslen(commandLine) + 1);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 0;
  if (info.hThread) CloseHandle(info.hThread);
  if (process)
    *process = info.hProcess;
  else
    CloseHandle(info.hProcess);
  return 1;
}

int RunCheckServerScript(const char* tag, const char* address) {
  if (!tag || !address) return 0;
  const std::string text(address);
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  const std::string host = text.substr(0, colon), port = text.substr(colon + 1);
  if (!ValidTag(tag) || !ValidHost(host) || !ValidPort(port)) return 0;
  ULONGLONG since = 0;
  if (!MayRunNow(host + " " + port, since)) return static_cast<int>(since);
  const std::vector<std::wstring> arguments = {Platform::Utf8ToWide(tag), Platform::Utf8ToWide(host),
                                               Platform::Utf8ToWide(port)};
  HANDLE script = Platform::StartProcess(GetModuleDirectory() + L"check_server.bat", arguments);
  if (!script) return 0;
  CloseHandle(script);
  return 32;
}

int KillProcessByName(const wchar_t* name) {
  if (!name || !*name) return 0;
  const std::wstring wanted = GetFileNameFromPath(Platform::MapModuleName(name).c_str());
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || !snapshot) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  int result = 0;
  // The first entry is the idle process.
  for (BOOL more = Process32FirstW(snapshot, &entry) && Process32NextW(snapshot, &entry); more && result == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (!SameNameNoCase(entry.szExeFile, wanted)) continue;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
    if (!process) {
      result = 604;
      break;
    }
    if (!TerminateProcess(process, 1)) result = 602;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return result;
}
