#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "TestWindow.h"
#include "support/TestSupport.h"

using UserTest::CreateTestWindow;
using UserTest::Default;

namespace {

std::vector<MSG> Drain() {
  std::vector<MSG> taken;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    taken.push_back(msg);
    DispatchMessageW(&msg);
  }
  return taken;
}

size_t CountTimers(const std::vector<MSG>& messages, UINT_PTR id) {
  size_t count = 0;
  for (const MSG& m : messages) count += m.message == WM_TIMER && m.wParam == id;
  return count;
}

TEST(UserTimers, FireFromTheManualClockOncePerDueTime) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::vector<UINT_PTR> ticks;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TIMER) ticks.push_back(wp);
    return Default(h, m, wp, lp);
  });
  ASSERT_NE(SetTimer(w, 10001, 15000, nullptr), 0u);
  SetTimer(w, 10002, 30000, nullptr);
  clock.Advance(14999);
  EXPECT_EQ(CountTimers(Drain(), 10001), 0u);
  clock.Advance(1);
  EXPECT_EQ(CountTimers(Drain(), 10001), 1u);
  clock.Advance(60000);  // however long it was, one WM_TIMER per timer
  const std::vector<MSG> late = Drain();
  EXPECT_EQ(CountTimers(late, 10001), 1u);
  EXPECT_EQ(CountTimers(late, 10002), 1u);
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{10001, 10001, 10002}));
  EXPECT_TRUE(KillTimer(w, 10001));
  EXPECT_FALSE(KillTimer(w, 10001));
  clock.Advance(30000);
  EXPECT_EQ(CountTimers(Drain(), 10001), 0u);
  DestroyWindow(w);  // takes its timers with it
  clock.Advance(30000);
  EXPECT_TRUE(Drain().empty());
}

TEST(UserTimers, AWaitingLoopWakesWhenTheClockPassesTheDueTime) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<int> ticks{0};
  UserTest::WindowThread owner([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CREATE) SetTimer(h, 1, 1000, nullptr);
    if (m == WM_TIMER) ++ticks;
    return Default(h, m, wp, lp);
  });
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() > 0; }));
    clock.Advance(1000);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return ticks.load() == i; }));
  }
}

std::vector<UINT_PTR> g_procTicks;
void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD) { g_procTicks.push_back(id); }

TEST(UserTimers, CallbacksRunFromDispatchAndForgedOnesDoNot) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  g_procTicks.clear();
  const UINT_PTR id = SetTimer(nullptr, 0, 500, OnTick);
  ASSERT_NE(id, 0u);
  const UINT_PTR other = SetTimer(nullptr, 0, 500, OnTick);
  EXPECT_NE(other, id);  // each thread timer gets its own identifier
  clock.Advance(500);
  Drain();
  EXPECT_EQ(g_procTicks.size(), 2u);
  g_procTicks.clear();
  MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&OnTick), 0, {0, 0}};
  DispatchMessageW(&forged);
  EXPECT_TRUE(g_procTicks.empty());
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_TRUE(KillTimer(nullptr, other));
}

struct CountingFilter : WTL::CMessageFilter {
  UINT swallow = 0;
  int seen = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    ++seen;
    return msg->message == swallow;
  }
};

// Ends the loop the first time it is idle.
struct QuittingIdle : WTL::CIdleHandler {
  int calls = 0;
  BOOL OnIdle() override {
    if (++calls == 1) PostQuitMessage(4);
    return FALSE;
  }
};

TEST(UserLoop, RunsFiltersAndIdleHandlersUntilQuit) {
  std::vector<UINT> dispatched;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m >= WM_USER) dispatched.push_back(m);
    return Default(h, m, wp, lp);
  });
  WTL::CMessageLoop loop;
  WTL::CAppModule module;
  ASSERT_TRUE(module.AddMessageLoop(&loop));
  EXPECT_FALSE(module.AddMessageLoop(&loop));
  EXPECT_EQ(module.GetMessageLoop(), &loop);
  CountingFilter filter;
  filter.swallow = WM_USER + 2;
  QuittingIdle idle;
  loop.AddMessageFilter(&filter);
  loop.AddIdleHandler(&idle);
  for (UINT m : {WM_USER + 1, WM_USER + 2, WM_USER + 3}) PostMessageW(w, m, 0, 0);
  EXPECT_EQ(loop.Run(), 4);
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
  EXPECT_EQ(filter.seen, 3);
  EXPECT_EQ(idle.calls, 1);  // only once the queue was empty
  EXPECT_TRUE(module.RemoveMessageLoop());
  EXPECT_EQ(module.GetMessageLoop(), nullptr);
  DestroyWindow(w);
}

TEST(UserLoop, AModalLoopEndsByItsConditionInsideTheOuterLoop) {
  bool answered = false;
  std::vector<std::string> steps;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 1) {
      steps.push_back("modal begins");
      PostMessageW(h, WM_USER + 2, 0, 0);
      EXPECT_TRUE(Platform::RunModalLoop([&] { return answered; }));
      steps.push_back("modal ended");
      PostQuitMessage(0);
    }
    if (m == WM_USER + 2) {
      steps.push_back("inner message");
      answered = true;
    }
    return Default(h, m, wp, lp);
  });
  WTL::CMessageLoop loop;
  CountingFilter filter;
  loop.AddMessageFilter(&filter);
  WTL::CAppModule module;
  module.AddMessageLoop(&loop);
  PostMessageW(w, WM_USER + 1, 0, 0);
  loop.Run();
  EXPECT_EQ(steps, (std::vector<std::string>{"modal begins", "inner message", "modal ended"}));
  EXPECT_EQ(filter.seen, 2);  // the modal loop passes its message through the thread's filters too
  module.RemoveMessageLoop();
  DestroyWindow(w);
}

TEST(UserLoop, AQuitInsideAModalLoopEndsTheOuterLoopsToo) {
  PostQuitMessage(3);
  EXPECT_FALSE(Platform::RunModalLoop([] { return false; }));
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

// A stand-in for a display backend's wait, counting what the queue asks of it.
class CountingWait : public Platform::QueueWait {
 public:
  explicit CountingWait(std::atomic<int>& wakes) : wakes_(wakes) {}
  void Wait(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, const std::function<bool()>& ready) override {
    inner_.Wait(lock, timeoutMs, ready);
  }
  void Wake() override {
    ++wakes_;
    inner_.Wake();
  }

 private:
  std::atomic<int>& wakes_;
  Platform::ConditionQueueWait inner_;
};

TEST(UserLoop, TheQueueWaitsAndIsWokenThroughItsSeam) {
  std::atomic<int> wakes{0};
  std::promise<DWORD> started;
  std::atomic<UINT> got{0};
  std::thread consumer([&] {
    Platform::SetThreadQueueWait(std::make_unique<CountingWait>(wakes));
    started.set_value(GetCurrentThreadId());
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    got = msg.message;
  });
  const DWORD id = started.get_future().get();
  ASSERT_TRUE(PostThreadMessageW(id, WM_USER + 5, 0, 0));
  consumer.join();
  EXPECT_EQ(got.load(), WM_USER + 5);
  EXPECT_GE(wakes.load(), 1);
}

TEST(UserDialogs, AHookAnswersAndRecordsMessageBoxes) {
  std::vector<Platform::DialogRequest> asked;
  {
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
      asked.push_back(request);
      return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"MSGBOX_EXITKIVO", L"Tessel", MB_OKCANCEL | MB_SYSTEMMODAL), IDCANCEL);
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, L"MessageBox");
  EXPECT_EQ(asked[0].text, L"MSGBOX_EXITKIVO");
  EXPECT_EQ(asked[0].caption, L"Tessel");
  EXPECT_EQ(asked[0].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
}

TEST(UserDialogs, WithoutAHookTheDefaultButtonAnswers) {
  const struct {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDOK}, {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_YESNOCANCEL, IDYES}};
  for (const auto& c : cases) EXPECT_EQ(MessageBoxW(nullptr, L"text", nullptr, c.type), c.answer) << c.type;
}

TEST(UserMessages, RegisteredMessagesShareOneNumberPerName) {
  const UINT first = RegisterWindowMessageW(L"TaskbarCreated");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageW(L"taskbarcreated"), first);
  const UINT second = RegisterWindowMessageW(L"Another");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

}  // namespace
