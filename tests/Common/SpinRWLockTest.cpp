#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Common/SpinRWLock.h"
#include "support/TestSupport.h"

namespace {

bool WriterClaimed(SpinRWLock* lock) { return ((*lock >> 8) & 0xFF) != 0; }
int Readers(SpinRWLock* lock) { return static_cast<int>(static_cast<DWORD>(*lock) >> 16); }

TEST(LocksSpinRW, WaitingWriterHoldsBackNewReaders) {
  SpinRWLock lock;
  SpinRWLock_Init(&lock);
  SpinRWLock_LockRead(&lock);

  std::atomic<bool> writerHolds{false}, releaseWriter{false};
  std::thread writer([&] {
    SpinRWLock_LockWrite(&lock);
    writerHolds = true;
    while (!releaseWriter) std::this_thread::yield();
    SpinRWLock_UnlockWrite(&lock);
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return WriterClaimed(&lock); }));

  std::atomic<bool> readerStarted{false}, readerHolds{false};
  std::thread reader([&] {
    readerStarted = true;
    SpinRWLock_LockRead(&lock);
    readerHolds = true;
    SpinRWLock_UnlockRead(&lock);
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return readerStarted.load(); }));
  EXPECT_FALSE(writerHolds);
  EXPECT_EQ(Readers(&lock), 1);

  // The first reader leaves: the claimed writer goes first, the new reader still waits. Had the
  // new reader got in, the writer would wait for it, and it never leaves before the writer did.
  SpinRWLock_UnlockRead(&lock);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return writerHolds.load(); }));
  EXPECT_FALSE(readerHolds);

  releaseWriter = true;
  writer.join();
  reader.join();
  EXPECT_TRUE(readerHolds);
  EXPECT_EQ(lock & ~0xFF, 0);
}

TEST(LocksSpinRW, ReadersShareWritersExclude) {
  SpinRWLock lock;
  SpinRWLock_Init(&lock);
  SpinRWLock_LockRead(&lock);
  SpinRWLock_LockRead(&lock);
  EXPECT_EQ(Readers(&lock), 2);
  SpinRWLock_UnlockRead(&lock);
  SpinRWLock_UnlockRead(&lock);

  // Writers keep the two halves of a pair equal; readers must never see them differ.
  long first = 0, second = 0;
  std::atomic<bool> torn{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        CSpinWriteLock hold(&lock);
        ++first;
        ++second;
      }
    });
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        CSpinReadLock hold(&lock);
        if (first != second) torn = true;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(torn);
  EXPECT_EQ(first, 15000);
  EXPECT_EQ(lock, 0);
}

TEST(LocksSpinRW, WaitIdleReturnsOnceTheLastHolderLeft) {
  SpinRWLock lock;
  SpinRWLock_Init(&lock);
  SpinRWLock_LockRead(&lock);
  std::atomic<bool> idle{false};
  std::thread closer([&] {
    SpinRWLock_WaitIdle(&lock);
    idle = true;
  });
  EXPECT_FALSE(idle);
  SpinRWLock_UnlockRead(&lock);
  closer.join();
  EXPECT_TRUE(idle);
  EXPECT_EQ(lock & 0xFF, 1);  // the guard stays taken: the lock is finished
}

}  // namespace
