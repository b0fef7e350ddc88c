#include "Common/SysSection.h"

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/kernel/Threads.h"

CSysSection::CSysSection(int eventMode) {
  if (eventMode) event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CSysSection::~CSysSection() {
  if (event_) CloseHandle(event_);
}

int CSysSection::Lock() {
  const DWORD self = GetCurrentThreadId();
  if (owner_.load() == self) {
    ++recursion_;
    return 1;
  }
  if (event_) {
    // A short, bounded spin first, as a critical section's: the sections are held briefly, and an
    // event wait and its wake cost far more.
    bool taken = InterlockedCompareExchange(&count_, 1, 0) == 0;
    for (int i = 0; i < Platform::kLockSpins && !taken; ++i) {
      YieldProcessor();
      taken = InterlockedCompareExchange(&count_, 1, 0) == 0;
    }
    if (!taken && InterlockedIncrement(&count_) != 1) WaitForSingleObject(event_, INFINITE);
  } else {
    // Spin mode yields between tries rather than sleeping: a sleep runs on the replaceable
    // clock, which a test may hold still.
    while (InterlockedCompareExchange(&count_, 1, 0) != 0) SwitchToThread();
  }
  owner_.store(self);
  return 1;
}

int CSysSection::Unlock() {
  if (owner_.load() != GetCurrentThreadId()) return 0;
  if (recursion_ > 0) {
    --recursion_;
    return 1;
  }
  // An atomic read: waiting threads raise the count all the while.
  if (__atomic_load_n(&count_, __ATOMIC_RELAXED) < 1) return 0;
  owner_.store(0);
  if (InterlockedDecrement(&count_) != 0 && event_) SetEvent(event_);
  return 1;
}

CAutoLock::CAutoLock(CSysSection* section, int tag) : section_(section) {
  if (!section_) return;
  section_->Lock();
  section_->tag = tag;
}

CAutoLock::~CAutoLock() {
  if (!section_) return;
  section_->tag = 0;
  section_->Unlock();
}

CAutoLockEx::CAutoLockEx(CSysSection* section, int take) : section_(section), taken_(take && section) {
  if (taken_) section_->Lock();
}

CAutoLockEx::~CAutoLockEx() {
  if (taken_) section_->Unlock();
}
