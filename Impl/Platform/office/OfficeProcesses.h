// The processes the office area starts, each from an argument vector in a process group of its
// own, so that ending one ends what it started in turn (the office's launcher starts the office
// itself). The area keeps every running one with the owner it ran for and ends them only here: a
// run past its limit, an owner's EndStartedBy (an application that quits), and whatever still runs
// when the process that started them exits. Nothing the area did not start is ever ended.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Platform {
namespace office {

struct RunResult {
  enum End { kExited, kTimedOut, kNotStarted } end;
  DWORD exitCode;
};

// Runs the program with `arguments` in `folder`, its output appended to `log`, and waits for it at
// most `limitMs` on the platform clock; a run past its limit is ended with its group.
RunResult RunTracked(const std::wstring& program, const std::vector<std::wstring>& arguments,
                     const std::wstring& folder, const std::wstring& log, DWORD limitMs, const void* owner);

struct StartedProcess {
  DWORD processId;
  const void* owner;
};
// The area's processes that still run.
std::vector<StartedProcess> StartedProcesses();
// Ends the still-running processes started for `owner` (every one for null), groups and all.
void EndStartedBy(const void* owner);

}  // namespace office
}  // namespace Platform
