#include "Platform/user/QueueWait.h"

#include "Platform/kernel/Clock.h"
#include "Platform/user/ThreadQueue.h"

namespace Platform {

void ConditionQueueWait::Wait(std::unique_lock<std::mutex>& lock, DWORD timeoutMs,
                              const std::function<bool()>& ready) {
  TimedWait(cv_, lock, timeoutMs, ready);
}

void ConditionQueueWait::Wake() { cv_.notify_all(); }

void SetThreadQueueWait(std::unique_ptr<QueueWait> wait) {
  std::shared_ptr<user::ThreadQueue> queue = user::CurrentQueue();
  if (!wait) wait = std::make_unique<ConditionQueueWait>();
  std::unique_ptr<QueueWait> previous;
  std::lock_guard<std::mutex> guard(queue->mutex);
  previous = std::move(queue->wait);
  queue->wait = std::move(wait);
}

}  // namespace Platform
