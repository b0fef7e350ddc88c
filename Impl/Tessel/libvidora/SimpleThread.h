// The thread base of the frame source: Start runs Run on a thread of its own, Stop sets the flag
// Run tests, Join waits for the end. Threads are never ended by force.
#pragma once

#include <atomic>

#include "Platform/kernel/WinTypes.h"

namespace base {

class SimpleThread {
 public:
  SimpleThread() = default;
  // The thread must have been stopped and joined.
  virtual ~SimpleThread();
  SimpleThread(const SimpleThread&) = delete;
  SimpleThread& operator=(const SimpleThread&) = delete;

  // Nothing while a thread started earlier has not been joined.
  virtual void Start();
  virtual void Stop() { stopping_ = true; }
  virtual bool IsStopping() const { return stopping_; }
  virtual void Join();

 protected:
  virtual void Run() = 0;

 private:
  static DWORD ThreadMain(LPVOID self);

  HANDLE thread_ = nullptr;
  std::atomic<bool> stopping_{true};
};

}  // namespace base
