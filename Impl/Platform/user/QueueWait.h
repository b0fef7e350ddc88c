// The one place where a thread's message queue waits for work. The headless default waits on a
// condition with the platform clock; a display backend installs its own for the window thread
// (block in its main loop, woken through a descriptor it watches).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

class QueueWait {
 public:
  virtual ~QueueWait() = default;
  // On the queue's thread, with `lock` (the queue's lock) held: returns once `ready()` holds or
  // `timeoutMs` of platform-clock time passed (INFINITE: no limit). May return early; the caller
  // looks again.
  virtual void Wait(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, const std::function<bool()>& ready) = 0;
  // From any thread, after work was added under the queue's lock.
  virtual void Wake() = 0;
};

// Condition-variable waiting on the platform clock.
class ConditionQueueWait : public QueueWait {
 public:
  void Wait(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, const std::function<bool()>& ready) override;
  void Wake() override;

 private:
  std::condition_variable cv_;
};

// Replaces how the calling thread's queue waits (null restores the default).
void SetThreadQueueWait(std::unique_ptr<QueueWait> wait);

}  // namespace Platform
