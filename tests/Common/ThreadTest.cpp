#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Common/Thread.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/db/RecordedLog.h"
#include "support/TestSupport.h"

namespace {

// Counts its turns while running; a worker that `stubborn` keeps busy past any stop request.
class Worker : public Thread {
 public:
  std::atomic<int> turns{0};
  std::atomic<bool> stubborn{false};
  std::atomic<bool> throws{false};
  HANDLE handle() const { return m_thread; }

 protected:
  DWORD Run() override {
    if (throws) {
      SetLastError(1234);
      throw std::runtime_error("body failed");
    }
    while (m_running || stubborn) {
      ++turns;
      std::this_thread::yield();
    }
    return 7;
  }
};

TEST(WorkerThread, StartsOnceAndStopsByItsFlag) {
  Worker worker;
  EXPECT_EQ(worker.Stop(1000), 1);  // never started: nothing to do
  ASSERT_EQ(worker.Start(), 1);
  EXPECT_EQ(worker.Start(), 0);  // already started: nothing new
  ASSERT_TRUE(TestEnv::WaitFor([&] { return worker.turns > 0; }));
  HANDLE handle = worker.handle();
  EXPECT_EQ(worker.Stop(INFINITE), 1);
  EXPECT_EQ(worker.handle(), nullptr);
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);  // its handle was closed
  ASSERT_EQ(worker.Start(), 1);  // a stopped object starts again
  EXPECT_EQ(worker.Stop(INFINITE), 1);
}

TEST(WorkerThread, AThreadThatDoesNotStopIsLeftRunningNotKilled) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Worker worker;
  worker.stubborn = true;
  ASSERT_EQ(worker.Start(), 1);
  std::atomic<int> result{-1};
  std::thread stopper([&] { result = worker.Stop(3000); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(3000);
  stopper.join();
  EXPECT_EQ(result, 0);
  ASSERT_NE(worker.handle(), nullptr);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(worker.handle(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  const int turns = worker.turns;
  ASSERT_TRUE(TestEnv::WaitFor([&] { return worker.turns > turns; }));  // still at work
  EXPECT_EQ(worker.Start(), 0);  // the object still owns its thread

  worker.stubborn = false;
  HANDLE handle = worker.handle();
  DuplicateHandle(nullptr, handle, nullptr, &handle, 0, FALSE, 0);
  EXPECT_EQ(worker.Stop(INFINITE), 1);
  ASSERT_TRUE(GetExitCodeThread(handle, &code));
  EXPECT_EQ(code, 7u);  // it ended by itself
  CloseHandle(handle);
}

TEST(WorkerThread, AnEscapingExceptionEndsTheThreadWithTheLastError) {
  Worker worker;
  worker.throws = true;
  ASSERT_EQ(worker.Start(), 1);
  HANDLE handle = nullptr;
  DuplicateHandle(nullptr, worker.handle(), nullptr, &handle, 0, FALSE, 0);
  ASSERT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(handle, &code));
  EXPECT_EQ(code, 1234u);
  CloseHandle(handle);
  EXPECT_EQ(worker.Stop(0), 1);
}

// The owner of a thread that overruns its stop: its members are the thread's to use until the
// thread ends, so the owner goes only after that, however late, and the lateness is logged.
class Owner : public Thread {
 public:
  Owner(std::atomic<bool>& hold, std::atomic<bool>& filled) : hold_(hold), filled_(filled) {}
  ~Owner() override { StopAndJoin(3000); }

 protected:
  DWORD Run() override {
    while (m_running || hold_) std::this_thread::yield();
    for (int& value : buffer_) value = 7;  // past the stop's time-out
    filled_ = true;
    return 0;
  }

 private:
  std::atomic<bool>& hold_;
  std::atomic<bool>& filled_;
  std::vector<int> buffer_ = std::vector<int>(4096);
};

TEST(ThreadStops, AThreadThatOverrunsItsStopIsJoinedBeforeItsOwnerGoes) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<bool> hold{true}, filled{false}, gone{false};
  auto* owner = new Owner(hold, filled);
  ASSERT_EQ(owner->Start(), 1);
  std::thread deleter([&] {
    delete owner;
    gone = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(3000);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !log.Find(L"Thread::Stop()", L"did not end within 3000 ms").empty(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gone) << "the owner waits for its thread";
  hold = false;
  deleter.join();
  EXPECT_TRUE(filled);
  EXPECT_EQ(log.Find(L"Thread::StopAndJoin()", L"ended late").size(), 1u);
}

}  // namespace
