// A recursive lock with two ways of waiting: event mode puts waiters to sleep on an auto-reset
// event, spin mode polls (for sections held only for a few instructions). CAutoLock and
// CAutoLockEx hold one for a scope.
#pragma once

#include <atomic>

#include "Platform/kernel/WinTypes.h"

class CSysSection {
 public:
  explicit CSysSection(int eventMode = TRUE);
  virtual ~CSysSection();
  CSysSection(const CSysSection&) = delete;
  CSysSection& operator=(const CSysSection&) = delete;

  // Waits without limit; returns 1.
  int Lock();
  // 1 when released or the recursion lowered; 0 when the caller does not hold the section.
  int Unlock();

  // The value of the CAutoLock that holds the section, 0 otherwise; locking does not use it.
  int tag = 0;

 private:
  volatile LONG count_ = 0;
  HANDLE event_ = nullptr;
  std::atomic<DWORD> owner_{0};
  int recursion_ = 0;
};

class CAutoLock {
 public:
  explicit CAutoLock(CSysSection* section, int tag = 0);
  virtual ~CAutoLock();
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CSysSection* section_;
};

// Takes the section only when `take` is nonzero (callers pass whether a section exists).
class CAutoLockEx {
 public:
  CAutoLockEx(CSysSection* section, int take);
  ~CAutoLockEx();
  CAutoLockEx(const CAutoLockEx&) = delete;
  CAutoLockEx& operator=(const CAutoLockEx&) = delete;

 private:
  CSysSection* section_;
  bool taken_;
};
