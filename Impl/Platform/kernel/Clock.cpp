#include "Platform/kernel/Clock.h"

#include <thread>

namespace Platform {
namespace {

// Real time a waiter on the manual clock sleeps before it looks at the clock again.
constexpr auto kManualPoll = std::chrono::milliseconds(1);

// Never destroyed, like the handle table: threads still waiting while the program exits read it
// after every static destructor has run.
SystemClock& TheSystemClock() {
  static SystemClock* clock = new SystemClock;
  return *clock;
}

std::atomic<Clock*> g_clock{nullptr};

template <class CV>
void SystemWait(CV& cv, std::unique_lock<std::mutex>& lock, uint64_t remainingMs) {
  cv.wait_for(lock, std::chrono::milliseconds(remainingMs));
}

}  // namespace

uint64_t SystemClock::NowMs() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            uint64_t remainingMs) const {
  SystemWait(cv, lock, remainingMs);
}

void SystemClock::WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                            uint64_t remainingMs) const {
  SystemWait(cv, lock, remainingMs);
}

ManualClock::ManualClock(uint64_t startMs) : now_(startMs) {}

ManualClock::~ManualClock() {
  Clock* self = this;
  g_clock.compare_exchange_strong(self, nullptr);
  while (waiting_.load() > 0) std::this_thread::sleep_for(kManualPoll);
}

uint64_t ManualClock::NowMs() const { return now_.load(); }

void ManualClock::WaitSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            uint64_t) const {
  cv.wait_for(lock, kManualPoll);
}

void ManualClock::WaitSlice(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                            uint64_t) const {
  cv.wait_for(lock, kManualPoll);
}

void ManualClock::Advance(uint64_t ms) { now_ += ms; }

void ManualClock::Set(uint64_t ms) { now_ = ms; }

Clock& GetClock() {
  Clock* clock = g_clock.load();
  return clock ? *clock : TheSystemClock();
}

void SetClock(Clock* clock) { g_clock = clock; }

}  // namespace Platform

DWORD GetTickCount() { return static_cast<DWORD>(Platform::GetClock().NowMs()); }

ULONGLONG GetTickCount64() { return Platform::GetClock().NowMs(); }

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  Platform::TimedWait(cv, lock, ms, [] { return false; });
}
