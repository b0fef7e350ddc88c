#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "support/TestSupport.h"

namespace {

struct Dequeued {
  BOOL ok = FALSE;
  DWORD error = 0;
  DWORD bytes = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED overlapped = nullptr;
};

Dequeued Dequeue(HANDLE port, DWORD timeoutMs) {
  Dequeued d;
  d.ok = GetQueuedCompletionStatus(port, &d.bytes, &d.key, &d.overlapped, timeoutMs);
  d.error = d.ok ? 0 : GetLastError();
  return d;
}

class IocpPort : public ::testing::Test {
 protected:
  void SetUp() override { port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0); }
  void TearDown() override {
    if (port_) CloseHandle(port_);
  }
  HANDLE port_ = nullptr;
};

TEST_F(IocpPort, PostedCompletionsComeOutOldestFirstWithBytesKeyAndRecord) {
  ASSERT_NE(port_, nullptr);
  OVERLAPPED first{}, second{};
  ASSERT_TRUE(PostQueuedCompletionStatus(port_, 12, 3, &first));
  ASSERT_TRUE(PostQueuedCompletionStatus(port_, 0, 0, &second));
  ASSERT_TRUE(PostQueuedCompletionStatus(port_, 0, 0, nullptr));
  Dequeued a = Dequeue(port_, 0), b = Dequeue(port_, 0), quit = Dequeue(port_, 0);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.bytes, 12u);
  EXPECT_EQ(a.key, 3u);
  EXPECT_EQ(a.overlapped, &first);
  EXPECT_EQ(b.overlapped, &second);
  EXPECT_TRUE(quit.ok);
  EXPECT_EQ(quit.overlapped, nullptr);
  Dequeued empty = Dequeue(port_, 0);
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.error, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(empty.overlapped, nullptr);
}

TEST_F(IocpPort, FailedOperationComesOutWithItsRecordAndError) {
  OVERLAPPED record{};
  ASSERT_TRUE(Platform::QueueCompletion(port_, 5, 9, &record, 10054));
  EXPECT_EQ(record.Internal, 10054u);
  EXPECT_EQ(record.InternalHigh, 5u);
  Dequeued d = Dequeue(port_, INFINITE);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, 10054u);
  EXPECT_EQ(d.overlapped, &record);
  EXPECT_EQ(d.bytes, 5u);
  EXPECT_EQ(d.key, 9u);
}

TEST_F(IocpPort, TimeOutRunsOnThePlatformClock) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<bool> done{false};
  Dequeued result;
  std::thread waiter([&] {
    result = Dequeue(port_, 5000);
    done = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(4999);
  EXPECT_FALSE(TestEnv::WaitFor([&] { return done.load(); }, 50));
  clock.Advance(1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return done.load(); }));
  waiter.join();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(IocpPort, ClosingThePortWakesEveryWaiterAndRefusesPosts) {
  Platform::ManualClock clock;  // lets the test see the waiters inside their wait
  Platform::ScopedClock scoped(clock);
  std::atomic<int> abandoned{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      Dequeued d = Dequeue(port_, 60000);
      if (!d.ok && d.error == ERROR_ABANDONED_WAIT_0 && !d.overlapped) ++abandoned;
    });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 3; }));
  HANDLE port = port_;
  port_ = nullptr;
  ASSERT_TRUE(CloseHandle(port));
  for (auto& t : waiters) t.join();
  EXPECT_EQ(abandoned.load(), 3);
  EXPECT_FALSE(PostQueuedCompletionStatus(port, 0, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(IocpPort, AHandleIsAssociatedOnceUnderItsKey) {
  HANDLE socketLike = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(CreateIoCompletionPort(socketLike, port_, 77, 0), port_);
  HANDLE found = nullptr;
  ULONG_PTR key = 0;
  ASSERT_TRUE(Platform::FindCompletionPort(socketLike, &found, &key));
  EXPECT_EQ(found, port_);
  EXPECT_EQ(key, 77u);

  HANDLE other = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
  EXPECT_EQ(CreateIoCompletionPort(socketLike, other, 1, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateIoCompletionPort(nullptr, other, 1, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  Platform::DissociateCompletionPort(socketLike);
  EXPECT_FALSE(Platform::FindCompletionPort(socketLike, nullptr, nullptr));
  HANDLE own = CreateIoCompletionPort(socketLike, nullptr, 5, 0);  // a new port for the handle
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(Platform::FindCompletionPort(socketLike, &found, &key));
  EXPECT_EQ(found, own);
  EXPECT_EQ(key, 5u);
  Platform::DissociateCompletionPort(socketLike);
  for (HANDLE h : {socketLike, other, own}) CloseHandle(h);
}

TEST_F(IocpPort, EveryCompletionReachesExactlyOneOfManyWaiters) {
  constexpr int kProducers = 4, kPerProducer = 500, kConsumers = 6;
  std::vector<OVERLAPPED> records(kProducers * kPerProducer);
  std::vector<std::thread> threads;
  std::mutex seenLock;
  std::multiset<LPOVERLAPPED> seen;
  for (int c = 0; c < kConsumers; ++c)
    threads.emplace_back([&] {
      for (;;) {
        Dequeued d = Dequeue(port_, INFINITE);
        if (!d.overlapped) return;  // the quit signal
        std::lock_guard<std::mutex> guard(seenLock);
        seen.insert(d.overlapped);
      }
    });
  for (int p = 0; p < kProducers; ++p)
    threads.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i)
        PostQueuedCompletionStatus(port_, 0, 0, &records[p * kPerProducer + i]);
    });
  for (int p = 0; p < kProducers; ++p) threads[kConsumers + p].join();
  for (int c = 0; c < kConsumers; ++c) PostQueuedCompletionStatus(port_, 0, 0, nullptr);
  for (int c = 0; c < kConsumers; ++c) threads[c].join();
  ASSERT_EQ(seen.size(), records.size());
  for (auto& r : records) EXPECT_EQ(seen.count(&r), 1u);
}

}  // namespace
