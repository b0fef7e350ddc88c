#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

TEST(KernelClock, ManualClockReleasesTimedWaitOnlyAtItsDeadline) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> result{0xdead};
  std::thread waiter([&] { result = WaitForSingleObject(event, 5000); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));

  clock.Advance(4999);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(result.load(), 0xdeadu) << "the wait ended before its 5 seconds passed";

  clock.Advance(1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return result.load() != 0xdead; }));
  EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
  waiter.join();
  CloseHandle(event);
}

TEST(KernelClock, SleepAndTickCountFollowTheManualClock) {
  Platform::ManualClock clock(0xFFFFFF00ull);
  Platform::ScopedClock installed(clock);
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(45000);
    woke = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(44999);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke.load());
  clock.Advance(1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return woke.load(); }));
  sleeper.join();
  // 32-bit tick count wraps; the 64-bit one does not.
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(0xFFFFFF00ull + 45000));
  EXPECT_EQ(GetTickCount64(), 0xFFFFFF00ull + 45000);
}

// A thread of the layer (a task engine's tick, say) may still wait when a test's clock ends: the
// wait goes on with what is left of it on the clock in force, and the clock's end waits for it.
TEST(KernelClock, AWaitOutlivesTheManualClockItBeganOn) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> result{0xdead};
  std::thread waiter;
  {
    Platform::ManualClock clock;
    Platform::ScopedClock installed(clock);
    waiter = std::thread([&] { result = WaitForSingleObject(event, 60000); });
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
    clock.Advance(59000);
  }
  EXPECT_EQ(result.load(), 0xdeadu) << "the end of the clock ended the wait";
  ASSERT_TRUE(TestEnv::WaitFor([&] { return result.load() != 0xdead; }));
  EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
  waiter.join();
  CloseHandle(event);
}

}  // namespace
