// Kernel handles: numbers that rise and are never reused within the process, each naming a shared
// kernel object. Waitable objects keep their signalled state under one process-wide lock, so a wait
// on several objects sees them all at one moment; each object wakes only the threads waiting on it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/kernel/WinTypes.h"

#define MAXIMUM_WAIT_OBJECTS 64

BOOL CloseHandle(HANDLE handle);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, PHANDLE target,
                     DWORD access, BOOL inherit, DWORD options);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
// The handles open in this process (the only process a handle table is kept for).
BOOL GetProcessHandleCount(HANDLE process, DWORD* count);

namespace Platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Both called with WaitLock() held.
  virtual bool IsSignaled() const { return false; }
  // The wait that saw the object signalled takes it (auto-reset events reset, mutexes are owned).
  virtual void Acquire() {}

 private:
  friend void NotifyWaiters(KernelObject& object);
  friend class ObjectWait;
  // The conditions of the threads waiting on this object, under WaitLock().
  std::vector<std::condition_variable*> waiters_;
};

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// The lock that guards every waitable object's state.
std::mutex& WaitLock();
// Wakes the threads waiting on `object`; call after making it signalled (without WaitLock held).
void NotifyWaiters(KernelObject& object);

}  // namespace Platform
