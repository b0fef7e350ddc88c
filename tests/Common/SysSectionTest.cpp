#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Common/SysSection.h"
#include "support/TestSupport.h"

namespace {

class LocksSection : public ::testing::TestWithParam<int> {};

TEST_P(LocksSection, OwnerLocksAgainAndUnlocksAsOften) {
  CSysSection section(GetParam());
  EXPECT_EQ(section.Unlock(), 0);  // not held
  EXPECT_EQ(section.Lock(), 1);
  EXPECT_EQ(section.Lock(), 1);
  int fromOther = -1;
  std::thread([&] { fromOther = section.Unlock(); }).join();
  EXPECT_EQ(fromOther, 0);
  EXPECT_EQ(section.Unlock(), 1);
  EXPECT_EQ(section.Unlock(), 1);
  EXPECT_EQ(section.Unlock(), 0);
}

TEST_P(LocksSection, ExcludesOtherThreads) {
  CSysSection section(GetParam());
  const int kThreads = 6;
  const int kRounds = 20000;
  long counter = 0;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        CAutoLock hold(&section, 7);
        if (inside.fetch_add(1) != 0) overlapped = true;
        ++counter;
        inside.fetch_sub(1);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(counter, static_cast<long>(kThreads) * kRounds);
  EXPECT_EQ(section.tag, 0);
}

TEST_P(LocksSection, WaiterGetsTheSectionWhenReleased) {
  CSysSection section(GetParam());
  std::atomic<bool> got{false};
  section.Lock();
  std::thread waiter([&] {
    CAutoLock hold(&section, 3);
    got = true;
  });
  EXPECT_FALSE(got);
  section.Unlock();
  waiter.join();
  EXPECT_TRUE(got);
}

INSTANTIATE_TEST_SUITE_P(Locks, LocksSection, ::testing::Values(TRUE, FALSE),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Event" : "Spin"; });

TEST(LocksAutoLock, TagAndOptionalTaking) {
  CSysSection section;
  {
    CAutoLock hold(&section, 42);
    EXPECT_EQ(section.tag, 42);
  }
  EXPECT_EQ(section.tag, 0);
  CAutoLock none(nullptr, 1);  // no section: nothing to hold

  {
    CAutoLockEx skipped(&section, 0);
    int fromOther = 0;
    std::thread([&] { fromOther = section.Lock() + section.Unlock(); }).join();
    EXPECT_EQ(fromOther, 2);  // free while the holder skipped it
  }
  {
    CAutoLockEx taken(&section, 1);
    EXPECT_EQ(section.Lock(), 1);  // held by us: recursion
    EXPECT_EQ(section.Unlock(), 1);
  }
  EXPECT_EQ(section.Unlock(), 0);
}

}  // namespace
