// The one clock of the platform layer. Every timed wait of the layer (Sleep, waits with time-outs,
// timers, the task engine's tick) reads this clock, so a test can install a ManualClock and advance
// minutes of protocol time at once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale.
  virtual uint64_t NowMs() const = 0;
  // Blocks on cv for at most `remainingMs` of this clock's time; may return early (spuriously,
  // or on a notification). The caller re-checks its condition and the clock.
  virtual void WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         uint64_t remainingMs) const = 0;
  virtual void WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                         uint64_t remainingMs) const = 0;
  // A timed wait whose deadline is fixed begins and ends (lets a test see that a thread waits).
  virtual void WaitBegins() const {}
  virtual void WaitEnds() const {}
};

// The machine's monotonic clock.
class SystemClock : public Clock {
 public:
  uint64_t NowMs() const override;
  void WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 uint64_t remainingMs) const override;
  void WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                 uint64_t remainingMs) const override;
};

// A clock that moves only when told to. Waiters poll it in short real-time slices, so an Advance
// releases every wait whose deadline it passes without any notification bookkeeping.
class ManualClock : public Clock {
 public:
  explicit ManualClock(uint64_t startMs = 1000000);
  // Leaves the platform first if it is still installed, and waits until no thread waits on it
  // any more (each moves to the clock in force within one poll).
  ~ManualClock() override;
  uint64_t NowMs() const override;
  void WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 uint64_t remainingMs) const override;
  void WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                 uint64_t remainingMs) const override;
  void WaitBegins() const override { ++waiting_; }
  void WaitEnds() const override { --waiting_; }
  void Advance(uint64_t ms);
  void Set(uint64_t ms);
  // Number of timed waits in progress, each with its deadline already taken from this clock.
  int TimedWaiters() const { return waiting_.load(); }

 private:
  std::atomic<uint64_t> now_;
  mutable std::atomic<int> waiting_{0};
};

// The clock in force (the system clock unless a test installed another).
Clock& GetClock();
// Installs `clock` (nullptr restores the system clock). The caller keeps it alive while installed.
void SetClock(Clock* clock);

// Counts one timed wait on `clock` for as long as it lives.
class ClockWait {
 public:
  explicit ClockWait(const Clock& clock) : clock_(clock) { clock_.WaitBegins(); }
  ~ClockWait() { clock_.WaitEnds(); }
  ClockWait(const ClockWait&) = delete;
  ClockWait& operator=(const ClockWait&) = delete;

 private:
  const Clock& clock_;
};

// Installs a clock for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { SetClock(&clock); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

// Waits on cv until pred() holds or `timeoutMs` of clock time passed (INFINITE waits for ever).
// Returns pred() at the end. A wait whose clock is replaced goes on with what is left of it on the
// new clock, so a test's clock can end while the layer's threads still wait.
template <class CV, class Pred>
bool TimedWait(CV& cv, std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Pred pred) {
  if (timeoutMs == INFINITE) {
    cv.wait(lock, pred);
    return true;
  }
  uint64_t remaining = timeoutMs;
  while (!pred()) {
    const Clock& clock = GetClock();
    // Counted once its deadline is taken: a test that sees the wait may move the clock past it.
    const uint64_t deadline = clock.NowMs() + remaining;
    ClockWait counted(clock);
    for (uint64_t now = clock.NowMs(); &GetClock() == &clock; now = clock.NowMs()) {
      if (now >= deadline) return pred();
      clock.WaitSlice(cv, lock, deadline - now);
      if (pred()) return true;
    }
    const uint64_t now = clock.NowMs();
    remaining = now < deadline ? deadline - now : 0;
  }
  return true;
}

}  // namespace Platform

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);
