#include "Platform/office/OfficeProcesses.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <mutex>

#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"

namespace Platform {
namespace office {
namespace {

struct Tracked {
  HANDLE process;
  DWORD processId;
  RunOwner owner;
};

bool SameName(const std::wstring& a, const std::wstring& b) { return !a.empty() && wcscasecmp(a.c_str(), b.c_str()) == 0; }

class Registry {
 public:
  // What still runs when the process ends goes with it, as a job's processes would.
  ~Registry() {
    EndWhere([](const Tracked&) { return true; });
  }

  void Add(const Tracked& tracked) {
    std::lock_guard<std::mutex> guard(lock_);
    running_.push_back(tracked);
  }
  void Remove(HANDLE process) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = running_.begin(); it != running_.end(); ++it) {
      if (it->process == process) {
        running_.erase(it);
        return;
      }
    }
  }
  std::vector<StartedProcess> List() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<StartedProcess> list;
    for (const Tracked& t : running_) list.push_back({t.processId, t.owner.object, t.owner.application});
    return list;
  }
  // The waiting run removes and closes its own entry; this only ends the group. False when one
  // could not be ended.
  bool EndWhere(const std::function<bool(const Tracked&)>& chosen) {
    std::lock_guard<std::mutex> guard(lock_);
    bool ended = true;
    for (const Tracked& t : running_) {
      if (chosen(t) && !EndProcessGroup(t.process)) ended = false;
    }
    return ended;
  }

 private:
  std::mutex lock_;
  std::vector<Tracked> running_;
};

Registry& Processes() {
  static Registry registry;
  return registry;
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.rfind(L'/') + 1); }

}  // namespace

RunResult RunTracked(const std::wstring& program, const std::vector<std::wstring>& arguments,
                     const std::wstring& folder, const std::wstring& log, DWORD limitMs, const RunOwner& owner) {
  ProcessOptions options;
  options.currentDirectory = folder;
  options.outputFile = log;
  options.ownGroup = true;
  DWORD processId = 0;
  HANDLE process = StartProcess(program, arguments, options, &processId);
  if (!process) return {RunResult::kNotStarted, 0};
  Processes().Add({process, processId, owner});
  const bool ended = WaitForSingleObject(process, limitMs) == WAIT_OBJECT_0;
  if (!ended) {
    OutputDebugStringW((L"Office run past its limit ended: " + FileName(program) + L"\n").c_str());
    EndProcessGroup(process);
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  Processes().Remove(process);
  CloseHandle(process);
  return {ended ? RunResult::kExited : RunResult::kTimedOut, code};
}

std::vector<StartedProcess> StartedProcesses() { return Processes().List(); }

void EndStartedBy(const void* owner) {
  Processes().EndWhere([owner](const Tracked& t) { return !owner || t.owner.object == owner; });
}

std::vector<DWORD> FindStarted(const std::wstring& application) {
  std::vector<DWORD> named;
  for (const StartedProcess& started : StartedProcesses()) {
    if (SameName(started.application, application)) named.push_back(started.processId);
  }
  std::vector<DWORD> found;
  if (named.empty()) return found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (std::find(named.begin(), named.end(), entry.th32ProcessID) != named.end()) found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

bool EndStarted(const std::wstring& application) {
  return Processes().EndWhere([&application](const Tracked& t) { return SameName(t.owner.application, application); });
}

}  // namespace office
}  // namespace Platform
