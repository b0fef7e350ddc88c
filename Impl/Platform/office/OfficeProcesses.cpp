#include "Platform/office/OfficeProcesses.h"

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
  const void* owner;
};

class Registry {
 public:
  // What still runs when the process ends goes with it, as a job's processes would.
  ~Registry() { EndBy(nullptr); }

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
    for (const Tracked& t : running_) list.push_back({t.processId, t.owner});
    return list;
  }
  // The waiting run removes and closes its own entry; this only ends the group.
  void EndBy(const void* owner) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Tracked& t : running_) {
      if (!owner || t.owner == owner) EndProcessGroup(t.process);
    }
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
                     const std::wstring& folder, const std::wstring& log, DWORD limitMs, const void* owner) {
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

void EndStartedBy(const void* owner) { Processes().EndBy(owner); }

}  // namespace office
}  // namespace Platform
