// Kernel handles: numbers that rise and are never reused within the process, each naming a shared
// kernel object. Waitable objects keep their signalled state under one process-wide lock, so a wait
// on several objects is a plain condition wait.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "Platform/kernel/WinTypes.h"

#define MAXIMUM_WAIT_OBJECTS 64

BOOL CloseHandle(HANDLE handle);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, PHANDLE target,
                     DWORD access, BOOL inherit, DWORD options);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

namespace Platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Both called with WaitLock() held.
  virtual bool IsSignaled() const { return false; }
  // The wait that saw the object signalled takes it (auto-reset events reset, mutexes are owned).
  virtual void Acquire() {}
};

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// The lock that guards every waitable object's state, and the condition its waiters wait on.
std::mutex& WaitLock();
// Wakes every waiter; call after changing a signalled state (the lock need not be held).
void NotifyWaiters();

}  // namespace Platform
