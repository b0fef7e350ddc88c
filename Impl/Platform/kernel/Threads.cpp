#include "Platform/kernel/Threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

class ThreadObject : public KernelObject {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter) : start_(start), parameter_(parameter) {}
  bool IsSignaled() const override { return done_; }
  DWORD ExitCode() const { return done_ ? exitCode_ : STILL_ACTIVE; }
  void Launch(std::shared_ptr<ThreadObject> self, DWORD* threadId) {
    std::mutex started;
    std::condition_variable cv;
    DWORD id = 0;
    bool ready = false;
    std::thread([self, &started, &cv, &id, &ready] {
      {
        // Notified under the lock: once the starter sees `ready` it returns and `cv` is gone.
        std::lock_guard<std::mutex> guard(started);
        id = GetCurrentThreadId();
        ready = true;
        cv.notify_one();
      }
      self->WaitResume();
      DWORD code = self->start_(self->parameter_);
      {
        std::lock_guard<std::mutex> guard(WaitLock());
        self->exitCode_ = code;
        self->done_ = true;
      }
      NotifyWaiters(*self);
    }).detach();
    std::unique_lock<std::mutex> lock(started);
    cv.wait(lock, [&] { return ready; });
    if (threadId) *threadId = id;
  }
  std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
  void SetSuspended(bool suspended) {
    std::lock_guard<std::mutex> guard(resumeLock_);
    suspended_ = suspended;
  }
  DWORD Resume() {
    std::lock_guard<std::mutex> guard(resumeLock_);
    DWORD previous = suspended_ ? 1 : 0;
    suspended_ = false;
    resumed_.notify_all();
    return previous;
  }

 private:
  void WaitResume() {
    std::unique_lock<std::mutex> lock(resumeLock_);
    resumed_.wait(lock, [this] { return !suspended_; });
  }

  LPTHREAD_START_ROUTINE start_;
  LPVOID parameter_;
  bool done_ = false;
  DWORD exitCode_ = 0;
  std::mutex resumeLock_;
  std::condition_variable resumed_;
  bool suspended_ = false;
};

}  // namespace
}  // namespace Platform

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<Platform::ThreadObject>(start, parameter);
  thread->SetSuspended((flags & CREATE_SUSPENDED) != 0);
  HANDLE handle = Platform::RegisterHandle(thread);
  thread->Launch(thread, threadId);
  return handle;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = Platform::LookupHandleAs<Platform::ThreadObject>(thread);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(Platform::WaitLock());
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = Platform::LookupHandleAs<Platform::ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return object->Resume();
}

// Asked twice per critical-section lock and unlock: one system call per thread, not per question.
DWORD GetCurrentThreadId() {
  thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto object = Platform::LookupHandleAs<Platform::ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto object = Platform::LookupHandleAs<Platform::ThreadObject>(thread);
  return object ? object->priority.load() : THREAD_PRIORITY_NORMAL;
}
