#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "TestWindow.h"
#include "support/TestSupport.h"

using UserTest::CreateTestWindow;
using UserTest::Default;
using UserTest::WindowThread;

namespace {

constexpr UINT kAsk = WM_USER + 1;

TEST(UserMessages, CrossThreadSendRunsOnTheOwnerThreadAndReturnsItsResult) {
  std::atomic<DWORD> handledOn{0};
  WindowThread owner([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != kAsk) return Default(h, m, wp, lp);
    handledOn = GetCurrentThreadId();
    return static_cast<LRESULT>(wp) * 2 + lp;
  });
  EXPECT_EQ(SendMessageW(owner.window(), kAsk, 20, 2), 42);
  EXPECT_EQ(handledOn.load(), owner.threadId());

  std::vector<std::thread> senders;
  std::atomic<int> wrong{0};
  for (int s = 0; s < 4; ++s) {
    senders.emplace_back([&, s] {
      for (int i = 0; i < 50; ++i) {
        if (SendMessageW(owner.window(), kAsk, static_cast<WPARAM>(i), s) != i * 2 + s) ++wrong;
      }
    });
  }
  for (auto& t : senders) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Each handler asks the other thread's window for n - 1 and adds one.
TEST(UserMessages, ThreadsSendingToEachOtherDoNotDeadlock) {
  std::atomic<HWND> a{nullptr}, b{nullptr};
  auto relay = [](std::atomic<HWND>& other) {
    return [&other](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m != kAsk) return Default(h, m, wp, lp);
      return wp == 0 ? 0 : SendMessageW(other.load(), kAsk, wp - 1, 0) + 1;
    };
  };
  WindowThread first(relay(b));
  WindowThread second(relay(a));
  a = first.window();
  b = second.window();
  EXPECT_EQ(SendMessageW(a, kAsk, 10, 0), 10);

  // Two threads that send to each other at the same time, neither running a loop.
  std::atomic<HWND> left{nullptr}, right{nullptr};
  std::atomic<int> done{0}, failures{0};
  auto side = [&](std::atomic<HWND>& mine, std::atomic<HWND>& theirs) {
    mine = CreateTestWindow([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      return m == kAsk ? static_cast<LRESULT>(wp + 1) : Default(h, m, wp, lp);
    });
    TestEnv::WaitFor([&] { return theirs.load() != nullptr; });
    for (int i = 0; i < 200; ++i) {
      if (SendMessageW(theirs.load(), kAsk, static_cast<WPARAM>(i), 0) != i + 1) ++failures;
    }
    ++done;
    // Keep answering until the other side has asked everything.
    TestEnv::WaitFor([&] {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      return done.load() == 2;
    });
    DestroyWindow(mine.load());
  };
  std::thread l([&] { side(left, right); });
  std::thread r([&] { side(right, left); });
  l.join();
  r.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(UserMessages, PostedMessagesArriveInOrder) {
  std::vector<std::pair<WPARAM, LPARAM>> received;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == kAsk) received.emplace_back(wp, lp);
    return Default(h, m, wp, lp);
  });
  constexpr int kProducers = 3, kEach = 200;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([w, p] {
      for (int i = 0; i < kEach; ++i) PostMessageW(w, kAsk, static_cast<WPARAM>(p), i);
    });
  }
  for (auto& t : producers) t.join();
  for (int i = 0; i < 10; ++i) PostMessageW(w, kAsk, 9, i);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(received.size(), static_cast<size_t>(kProducers * kEach + 10));
  std::map<WPARAM, LPARAM> next;
  for (auto& [producer, seq] : received) {
    EXPECT_EQ(seq, next[producer]) << "producer " << producer;
    next[producer] = seq + 1;
  }
  DestroyWindow(w);
}

TEST(UserMessages, QuitComesAfterThePostedMessages) {
  HWND w = CreateTestWindow(Default);
  PostMessageW(w, kAsk, 1, 0);
  PostQuitMessage(7);
  PostMessageW(w, kAsk, 2, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // taken
  DestroyWindow(w);
}

TEST(UserMessages, PeekFiltersByWindowAndRange) {
  HWND first = CreateTestWindow(Default);
  HWND second = CreateTestWindow(Default);
  HWND child = CreateTestWindow(Default, second, WS_CHILD);
  PostMessageW(first, WM_USER + 1, 0, 0);
  PostMessageW(child, WM_USER + 2, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, second, 0, 0, PM_NOREMOVE));  // a child's message counts for its parent
  EXPECT_EQ(msg.hwnd, child);
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 3, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, first);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // Destroying a window drops what was posted to it.
  PostMessageW(first, WM_USER + 4, 0, 0);
  DestroyWindow(first);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(second);
}

TEST(UserMessages, SameThreadSendIsADirectReentrantCall) {
  int depth = 0, deepest = 0;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != kAsk) return Default(h, m, wp, lp);
    deepest = std::max(deepest, ++depth);
    const LRESULT below = wp == 0 ? 0 : SendMessageW(h, kAsk, wp - 1, 0);
    --depth;
    return below + static_cast<LRESULT>(wp);
  });
  EXPECT_EQ(SendMessageW(w, kAsk, 4, 0), 10);
  EXPECT_EQ(deepest, 5);
  DestroyWindow(w);
}

TEST(UserMessages, SendTimesOutOnTheClockWhenTheOwnerDoesNotAnswer) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::promise<HWND> created;
  std::promise<void> release;
  std::atomic<int> handled{0};
  std::thread owner([&] {
    created.set_value(CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == kAsk) ++handled;
      return Default(h, m, wp, lp);
    }));
    release.get_future().wait();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // handles what was sent meanwhile
  });
  HWND w = created.get_future().get();
  LRESULT ok = TRUE;
  DWORD error = 0;
  std::thread sender([&] {
    DWORD_PTR result = 0;
    ok = SendMessageTimeoutW(w, kAsk, 0, 0, SMTO_NORMAL, 5000, &result);
    error = GetLastError();
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() > 0; }));
  clock.Advance(5000);
  sender.join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, ERROR_TIMEOUT);
  release.set_value();
  owner.join();
  EXPECT_EQ(handled.load(), 1);  // still handled, late
  EXPECT_FALSE(IsWindow(w));     // gone with its thread
  EXPECT_EQ(SendMessageW(w, kAsk, 0, 0), 0);
}

TEST(UserMessages, ASenderIsReleasedWhenTheOwnerThreadEnds) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::promise<HWND> created;
  std::promise<void> end;
  std::thread owner([&] {
    created.set_value(CreateTestWindow(Default));
    end.get_future().wait();
  });
  HWND w = created.get_future().get();
  std::atomic<bool> returned{false};
  LRESULT ok = TRUE;
  std::thread sender([&] {
    ok = SendMessageTimeoutW(w, kAsk, 0, 0, SMTO_NORMAL, 60000, nullptr);
    returned = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() > 0; }));
  end.set_value();
  owner.join();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return returned.load(); }));
  sender.join();
  EXPECT_FALSE(ok);
}

TEST(UserMessages, CopyDataIsSendOnlyAndLocalSendsComeFromThisProcess) {
  std::atomic<BOOL> otherProcess{TRUE};
  std::atomic<DWORD> bytes{0};
  WindowThread owner([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != WM_COPYDATA) return Default(h, m, wp, lp);
    otherProcess = Platform::CurrentMessageOrigin().otherProcess;
    bytes = reinterpret_cast<COPYDATASTRUCT*>(lp)->cbData;
    return 5;
  });
  char data[] = "path";
  COPYDATASTRUCT copy{1001, sizeof(data), data};
  EXPECT_FALSE(PostMessageW(owner.window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
  EXPECT_EQ(SendMessageW(owner.window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 5);
  EXPECT_FALSE(otherProcess.load());
  EXPECT_EQ(bytes.load(), 5u);
  EXPECT_FALSE(PostThreadMessageW(0x7ffffff0u, kAsk, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

}  // namespace
