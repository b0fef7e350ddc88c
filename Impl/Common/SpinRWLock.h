// A reader/writer spin lock in one 32-bit word: byte 0 the guard (1 while a thread is inside a
// lock operation), byte 1 the writer flag, bytes 2-3 the count of readers. A writer that claims
// the lock keeps new readers out until it has taken and released it. Nobody sleeps on an event:
// waiters spin and yield.
#pragma once

#include "Platform/kernel/WinTypes.h"

typedef volatile LONG SpinRWLock;

// Clears the word; the first call in the process also picks the wait routine for this machine.
void SpinRWLock_Init(SpinRWLock* lock);
void SpinRWLock_LockRead(SpinRWLock* lock);
void SpinRWLock_UnlockRead(SpinRWLock* lock);
void SpinRWLock_LockWrite(SpinRWLock* lock);
void SpinRWLock_UnlockWrite(SpinRWLock* lock);
// Waits until no thread holds or claims the lock and returns with the guard kept: the lock is
// finished. Owners call it right before the word's memory goes away.
void SpinRWLock_WaitIdle(SpinRWLock* lock);

class CSpinReadLock {
 public:
  explicit CSpinReadLock(SpinRWLock* lock) : lock_(lock) { SpinRWLock_LockRead(lock_); }
  ~CSpinReadLock() { SpinRWLock_UnlockRead(lock_); }
  CSpinReadLock(const CSpinReadLock&) = delete;
  CSpinReadLock& operator=(const CSpinReadLock&) = delete;

 private:
  SpinRWLock* lock_;
};

class CSpinWriteLock {
 public:
  explicit CSpinWriteLock(SpinRWLock* lock) : lock_(lock) { SpinRWLock_LockWrite(lock_); }
  ~CSpinWriteLock() { SpinRWLock_UnlockWrite(lock_); }
  CSpinWriteLock(const CSpinWriteLock&) = delete;
  CSpinWriteLock& operator=(const CSpinWriteLock&) = delete;

 private:
  SpinRWLock* lock_;
};
