#include "Tessel/libvidora/SimpleThread.h"

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Threads.h"

namespace base {

SimpleThread::~SimpleThread() = default;

void SimpleThread::Start() {
  if (thread_) return;
  // Cleared here rather than on the new thread, so a Stop that comes before the thread begins
  // is not lost.
  stopping_ = false;
  thread_ = CreateThread(nullptr, 0, &SimpleThread::ThreadMain, this, 0, nullptr);
  if (!thread_) stopping_ = true;
}

void SimpleThread::Join() {
  if (!thread_) return;
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
}

DWORD SimpleThread::ThreadMain(LPVOID self) {
  static_cast<SimpleThread*>(self)->Run();
  return 0;
}

}  // namespace base
