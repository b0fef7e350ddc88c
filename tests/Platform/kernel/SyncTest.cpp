#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

TEST(KernelEvents, AutoResetReleasesOneWaiterManualResetAll) {
  HANDLE autoEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE manualEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> autoWoken{0}, manualWoken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (WaitForSingleObject(autoEvent, INFINITE) == WAIT_OBJECT_0) ++autoWoken;
    });
    waiters.emplace_back([&] {
      if (WaitForSingleObject(manualEvent, INFINITE) == WAIT_OBJECT_0) ++manualWoken;
    });
  }
  SetEvent(manualEvent);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return manualWoken == 3; }));
  for (int i = 0; i < 3; ++i) {
    SetEvent(autoEvent);
    ASSERT_TRUE(TestEnv::WaitFor([&, i] { return autoWoken == i + 1; }));
  }
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);  // taken by the last waiter
  EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
  for (auto& t : waiters) t.join();
  CloseHandle(autoEvent);
  CloseHandle(manualEvent);
}

TEST(KernelEvents, NamedEventSharedWithinProcessAndWaitAnyReportsIndex) {
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, L"Global\\EVENT_Test");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateEventW(nullptr, TRUE, FALSE, L"Global\\EVENT_Test");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetEvent(b);
  HANDLE both[] = {other, a};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  for (HANDLE h : {a, b, other}) CloseHandle(h);
  EXPECT_FALSE(CloseHandle(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(KernelSemaphores, CountsReleasesUpToTheMaximumEachHandleItsOwn) {
  HANDLE first = CreateSemaphoreW(nullptr, 0, 2, nullptr);
  HANDLE second = CreateSemaphoreW(nullptr, 0, 2, nullptr);
  ASSERT_NE(first, nullptr);
  std::atomic<int> woken{0};
  std::thread waiter([&] {
    for (int i = 0; i < 2; ++i)
      if (WaitForSingleObject(first, INFINITE) == WAIT_OBJECT_0) ++woken;
  });
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(first, 2, &previous));
  EXPECT_EQ(previous, 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return woken == 2; }));
  waiter.join();
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);  // the other's releases are not its own

  EXPECT_TRUE(ReleaseSemaphore(second, 2, nullptr));
  EXPECT_FALSE(ReleaseSemaphore(second, 1, nullptr));  // past the maximum: nothing added
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);

  EXPECT_EQ(CreateSemaphoreW(nullptr, 3, 2, nullptr), nullptr);
  EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 2, L"Shared_Semaphore"), nullptr);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(KernelSync, CriticalSectionIsRecursiveAndExcludesOthers) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  std::atomic<BOOL> otherGot{TRUE};
  std::thread([&] { otherGot = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGot.load());
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    otherGot = TryEnterCriticalSection(&section);
    if (otherGot) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGot.load());
  DeleteCriticalSection(&section);
}

TEST(KernelSync, InterlockedOperationsFromManyThreads) {
  volatile LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 80000), 80000);
  EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 80000), 5);
  EXPECT_EQ(InterlockedExchange(&counter, 1), 5);
  EXPECT_EQ(InterlockedDecrement(&counter), 0);
}

TEST(KernelSync, MutexOwnershipIsPerThread) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // recursive for the owner
  std::atomic<DWORD> other{0};
  std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
  EXPECT_EQ(other.load(), static_cast<DWORD>(WAIT_TIMEOUT));
  std::thread([&] { other = ReleaseMutex(mutex) ? 1 : GetLastError(); }).join();
  EXPECT_EQ(other.load(), ERROR_NOT_OWNER);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
  EXPECT_EQ(other.load(), WAIT_OBJECT_0);
  CloseHandle(mutex);
}

DWORD ReturnParameter(LPVOID p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); }

TEST(KernelThreads, ThreadHandleSignalledWithExitCode) {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(uintptr_t{33}), 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 33u);
  CloseHandle(thread);
}

TEST(KernelLastError, ErrnoMapsToWindowsNumbers) {
  struct Case {
    int err;
    DWORD code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EEXIST, 183}, {ECANCELED, 995},
               {EMSGSIZE, 10040}, {ECONNABORTED, 10053}, {ECONNRESET, 10054}, {ETIMEDOUT, 10060},
               {ECONNREFUSED, 10061}};
  for (const auto& c : cases) EXPECT_EQ(Platform::ErrorFromErrno(c.err), c.code) << c.err;
}

}  // namespace
