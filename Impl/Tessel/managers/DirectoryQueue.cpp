#include "Tessel/managers/DirectoryQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace DirectoryQueue {
namespace {

struct Queue {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<std::function<void()>> jobs;
  bool started = false;
};

// The thread keeps the queue alive: nothing waits for it at the end of the program.
void Serve(std::shared_ptr<Queue> queue) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> hold(queue->lock);
      queue->ready.wait(hold, [&] { return !queue->jobs.empty(); });
      job = std::move(queue->jobs.front());
      queue->jobs.pop_front();
    }
    job();
  }
}

std::shared_ptr<Queue>& TheQueue() {
  static std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  return queue;
}

}  // namespace

bool Post(std::function<void()> job) {
  std::shared_ptr<Queue> queue = TheQueue();
  {
    std::lock_guard<std::mutex> hold(queue->lock);
    if (queue->jobs.size() >= kMaxJobs) return false;
    queue->jobs.push_back(std::move(job));
    if (!queue->started) {
      queue->started = true;
      std::thread(Serve, queue).detach();
    }
  }
  queue->ready.notify_one();
  return true;
}

}  // namespace DirectoryQueue
