#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Sync.h"

namespace Platform {
namespace {

class SemaphoreObject : public KernelObject {
 public:
  SemaphoreObject(LONG initial, LONG maximum) : count_(initial), maximum_(maximum) {}
  bool IsSignaled() const override { return count_ > 0; }
  void Acquire() override { --count_; }
  // False, and the count unchanged, when it would pass the maximum.
  bool Release(LONG count, LONG* previous) {
    {
      std::lock_guard<std::mutex> guard(WaitLock());
      if (count > maximum_ - count_) return false;
      if (previous) *previous = count_;
      count_ += count;
    }
    NotifyWaiters(*this);
    return true;
  }

 private:
  LONG count_;
  const LONG maximum_;
};

}  // namespace
}  // namespace Platform

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  if ((name && *name) || maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return Platform::RegisterHandle(std::make_shared<Platform::SemaphoreObject>(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
  auto object = Platform::LookupHandleAs<Platform::SemaphoreObject>(semaphore);
  if (!object || releaseCount <= 0) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->Release(releaseCount, previousCount)) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  return TRUE;
}
