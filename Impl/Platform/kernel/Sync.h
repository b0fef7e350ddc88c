// Events, mutexes, critical sections and interlocked operations.
#pragma once

#include <mutex>

#include "Platform/kernel/WinTypes.h"

// Events: auto-reset (one waiter released per SetEvent) or manual-reset. A named event is shared by
// every CreateEventW and OpenEventW of that name in every process of the user; GetLastError tells
// 183 when it already existed. OpenEventW fails (2) while no process has the name open.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes: recursive ownership by a thread. A named mutex is also seen by other processes of the
// same user: while any process holds it open, CreateMutexW elsewhere reports 183 (already exists).
// It is freed when its last handle closes or its process dies.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Counting semaphores: a wait takes one count, ReleaseSemaphore adds some; a release that would pass
// the maximum adds nothing and fails (298). Unnamed ones only: a name is refused (87), since one
// object shared by name would let its users take each other's counts.
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

#define EVENT_ALL_ACCESS 0x1F0003u
#define EVENT_MODIFY_STATE 0x0002u
#define SYNCHRONIZE 0x00100000u

namespace Platform {

// Pause hints a waiter spends on a held lock before it sleeps: about a microsecond or two, by
// when a lock held for a system call is let go.
constexpr int kLockSpins = 64;

// Takes the lock after a short, bounded spin, sleeping in the kernel only when it is still held
// then: for a lock that several threads take for a few hundred instructions at a time, where a
// sleep and a wake cost far more than the wait. The first form returns `mutex` held.
std::unique_lock<std::mutex> LockSpinning(std::mutex& mutex);
void LockSpinning(std::unique_lock<std::mutex>& lock);

}  // namespace Platform

// Critical sections are recursive, as on Windows.
struct CRITICAL_SECTION {
  std::recursive_mutex* mutex;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Interlocked operations on 32-bit LONG and pointer-sized values, full barriers.
inline LONG InterlockedIncrement(volatile LONG* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(volatile LONG* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline void* InterlockedExchangePointer(void* volatile* target, void* value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline void* InterlockedCompareExchangePointer(void* volatile* target, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
