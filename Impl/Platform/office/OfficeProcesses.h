// The processes the office area starts, each from an argument vector in a process group of its
// own, so that ending one ends what it started in turn (the office's launcher starts the office
// itself). The area keeps every running one with the owner it ran for and the executable name it
// goes by, and ends them only here: a run past its limit, an owner's EndStartedBy (an application
// that quits), the process-ending library's EndStarted by that name, and whatever still runs when
// the process that started them exits. Nothing the area did not start is ever ended.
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

// Whom a run is for: the object whose EndStartedBy ends it, and the executable name the run goes
// by among the area's processes, that of the application whose work it does ("POWERPNT.EXE" for
// the presentation application's); empty for the work of none.
struct RunOwner {
  const void* object = nullptr;
  std::wstring application;
};

// Runs the program with `arguments` in `folder`, its output appended to `log`, and waits for it at
// most `limitMs` on the platform clock; a run past its limit is ended with its group.
RunResult RunTracked(const std::wstring& program, const std::vector<std::wstring>& arguments,
                     const std::wstring& folder, const std::wstring& log, DWORD limitMs, const RunOwner& owner);

struct StartedProcess {
  DWORD processId;
  const void* owner;
  std::wstring application;
};
// The area's processes that still run.
std::vector<StartedProcess> StartedProcesses();
// Ends the still-running processes started for `owner` (every one for null), groups and all.
void EndStartedBy(const void* owner);

// The area's processes that go by the executable name `application` (letter case aside) and that
// the platform still lists among the user's running processes.
std::vector<DWORD> FindStarted(const std::wstring& application);
// Ends those, groups and all; false when one of them could not be ended.
bool EndStarted(const std::wstring& application);

}  // namespace office
}  // namespace Platform
