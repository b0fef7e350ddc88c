#include "Common/SpinRWLock.h"

#include <atomic>
#include <mutex>

#include "Platform/kernel/Sync.h"
#include "Platform/kernel/SystemInfo.h"

namespace {

const DWORD kGuard = 0x000000FF;
const DWORD kWriter = 0x0000FF00;
const DWORD kOneReader = 0x00010000;
const int kTriesPerBatch = 19;

// Tries to set the guard byte from 0 to 1; the word itself is returned with the guard set.
bool TryGuard(SpinRWLock* lock, DWORD* word) {
  // An atomic read: other threads change the word all the while (the exchange below checks it).
  const DWORD seen = static_cast<DWORD>(__atomic_load_n(lock, __ATOMIC_RELAXED));
  if (seen & kGuard) return false;
  const LONG expected = static_cast<LONG>(seen);
  if (InterlockedCompareExchange(lock, static_cast<LONG>(seen | 1), expected) != expected) return false;
  *word = seen | 1;
  return true;
}

DWORD WaitSingleProcessor(SpinRWLock* lock) {
  DWORD word;
  do {
    SwitchToThread();
  } while (!TryGuard(lock, &word));
  return word;
}

DWORD WaitMultiProcessor(SpinRWLock* lock) {
  DWORD word;
  while (true) {
    for (int i = 0; i < kTriesPerBatch; ++i) {
      for (int pause = 0; pause < 4; ++pause) YieldProcessor();
      if (TryGuard(lock, &word)) return word;
    }
    SwitchToThread();
    if (TryGuard(lock, &word)) return word;
  }
}

std::atomic<DWORD (*)(SpinRWLock*)> g_wait{nullptr};

DWORD TakeGuard(SpinRWLock* lock) {
  DWORD word;
  if (TryGuard(lock, &word)) return word;
  DWORD (*wait)(SpinRWLock*) = g_wait.load();
  return wait ? wait(lock) : WaitMultiProcessor(lock);
}

// Only the guard holder changes the word, so writing it whole is safe; storing the guard byte 0
// releases it.
void ReleaseGuard(SpinRWLock* lock, DWORD word) { InterlockedExchange(lock, static_cast<LONG>(word & ~kGuard)); }

}  // namespace

void SpinRWLock_Init(SpinRWLock* lock) {
  static std::once_flag chosen;
  std::call_once(chosen, [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    g_wait.store(info.dwNumberOfProcessors > 1 ? WaitMultiProcessor : WaitSingleProcessor);
  });
  InterlockedExchange(lock, 0);
}

void SpinRWLock_LockRead(SpinRWLock* lock) {
  while (true) {
    DWORD word = TakeGuard(lock);
    if (!(word & kWriter)) {
      ReleaseGuard(lock, word + kOneReader);
      return;
    }
    ReleaseGuard(lock, word);
    SwitchToThread();
  }
}

void SpinRWLock_UnlockRead(SpinRWLock* lock) {
  DWORD word = TakeGuard(lock);
  ReleaseGuard(lock, word - kOneReader);
}

void SpinRWLock_LockWrite(SpinRWLock* lock) {
  DWORD word = TakeGuard(lock);
  while (word & kWriter) {
    ReleaseGuard(lock, word);
    SwitchToThread();
    word = TakeGuard(lock);
  }
  word |= 0x100u;  // claimed: from now on new readers wait
  while (word >> 16) {
    ReleaseGuard(lock, word);
    SwitchToThread();
    word = TakeGuard(lock);
  }
  ReleaseGuard(lock, word);
}

void SpinRWLock_UnlockWrite(SpinRWLock* lock) {
  DWORD word = TakeGuard(lock);
  ReleaseGuard(lock, word & ~kWriter);
}

void SpinRWLock_WaitIdle(SpinRWLock* lock) {
  DWORD word = TakeGuard(lock);
  while (word & ~kGuard) {
    ReleaseGuard(lock, word);
    word = TakeGuard(lock);
  }
}
