// Named kernel objects of the kernel area: their names, the files that stand for them in the
// per-user runtime folder, and named events, which every process of the user shares.
#pragma once

#include <string>

#include "Platform/kernel/Handles.h"

namespace Platform {

// An event that SetEvent and ResetEvent change.
class SettableEvent : public KernelObject {
 public:
  virtual void Set(bool value) = 0;
};

// The name without its "Global\" or "Local\" namespace: the namespaces are one per user here.
std::wstring ObjectName(LPCWSTR name);
// The runtime-folder file of a named object of that kind ("event", "mutex").
std::string NameFile(const char* kind, const std::wstring& name);

// A named event seen by every process of the user: its state lives in a shared file, and a wait
// in any process wakes when another process sets it. The first opener's manual-reset flag and
// initial state hold; `existed` tells that another handle (here or in another process) had it
// open. Null with the last error set on failure.
HANDLE CreateNamedEvent(const std::wstring& name, bool manual, bool initial, bool& existed);
// Null (last error 2) when no process holds an event of that name open.
HANDLE OpenNamedEvent(const std::wstring& name);

}  // namespace Platform
