// An owner that goes waits for the tasks that hold it, but not for ever: a task that never lets go
// must not keep the client from ending.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../../db/RecordedLog.h"
#include "Tessel/net/engine/RefCounter.h"

namespace {

const wchar_t kMethod[] = L"Netlib::RefCounter::~RefCounter()";

class Owner : public Netlib::RefCounter {
 public:
  explicit Owner(DWORD limitMs) : RefCounter(limitMs) {}
};

TEST(RefCounterWait, AnOwnerStillHeldWhenItGoesGivesUpAfterItsLimitAndLogsIt) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  auto* owner = new Owner(50);
  owner->IncrementRef();
  delete owner;  // returns although the task never lets go
  const std::vector<RecordedLog::Record> lines = log.Find(kMethod);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, 1);
  EXPECT_EQ(lines[0].text, L"1 user(s) still hold the object after 50 ms");
}

TEST(RefCounterWait, AnOwnerWaitsForItsLastTaskToLetGoAndSaysNothing) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  auto* owner = new Owner(60000);
  owner->IncrementRef();
  owner->IncrementRef();
  std::atomic<bool> released{false};
  std::thread task([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    owner->DecrementRef();
    owner->DecrementRef();
    released = true;
  });
  delete owner;
  EXPECT_TRUE(released);
  task.join();
  EXPECT_TRUE(log.Find(kMethod).empty());
}

}  // namespace
