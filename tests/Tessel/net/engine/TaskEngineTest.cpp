#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"
#include "support/TestSupport.h"

namespace {

using Netlib::NullOwnerCanceled;
using Netlib::TaskEngine;

// An owner whose count tells how many of its tasks still exist.
class Owner : public Netlib::RefCounter {};

template <class Task>
using Owned = Netlib::TaskImpl<Task, Owner, NullOwnerCanceled<Owner>>;

// The engine on the manual clock, stepped one timer pass at a time.
class TaskEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(3); }
  void TearDown() override {
    TaskEngine::Instance().Stop();
    EXPECT_EQ(TaskEngine::Instance().LiveThreads(), 0);
    // An owner whose tasks leaked would wait for them for ever: report it and keep it.
    if (owner_->RefCount() == 0) delete owner_;
    else ADD_FAILURE() << owner_->RefCount() << " tasks of the owner were never released";
  }
  void Start(int workers) {
    TaskEngine::Instance().Start(workers);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return TaskEngine::Instance().Ticks() > ticks_; }));
    ticks_ = TaskEngine::Instance().Ticks();
  }
  // Lets the timer thread make `n` more passes; each has ended when this returns.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(TestEnv::WaitFor([&] { return clock_.TimedWaiters() == 1; }));
      clock_.Advance(1000);
      ++ticks_;
      ASSERT_TRUE(TestEnv::WaitFor([&] { return TaskEngine::Instance().Ticks() == ticks_; }));
    }
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  LONG ticks_ = TaskEngine::Instance().Ticks();
  Owner* owner_ = new Owner;
};

// A job that reads how its completion arrived.
class Probe : public Netlib::TaskBase {
 public:
  int GetError() override { return record.error; }
  void SetError(int error) override { record.error = error; }
  void DoExecute() override {
    record.task = this;
    Platform::QueueCompletion(TaskEngine::Instance().GetPort(), 7, 0, &record.overlapped, failWith);
  }
  void DoComplete() override {
    thread = GetCurrentThreadId();
    error = GetError();
    bytes = record.bytes;
    done = true;
  }
  Netlib::CompletionRecord record{};
  DWORD failWith = 0;
  std::atomic<DWORD> thread{0};
  std::atomic<int> error{-1};
  std::atomic<DWORD> bytes{0};
  std::atomic<bool> done{false};
};

TEST_F(TaskEngineTest, APostedCompletionReachesDoCompleteOnAWorker) {
  std::atomic<DWORD> ranOn{0};
  auto* task = new Owned<Netlib::SimpleTask>(owner_, [&] { ranOn = GetCurrentThreadId(); });
  EXPECT_EQ(owner_->RefCount(), 1);
  task->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return owner_->RefCount() == 0; }));  // run, then released
  EXPECT_NE(ranOn.load(), 0u);
  EXPECT_NE(ranOn.load(), GetCurrentThreadId());
}

TEST_F(TaskEngineTest, AFailedOperationReachesDoCompleteWithItsErrorAndBytes) {
  Owner keeper;
  auto* task = new Owned<Probe>(&keeper);
  task->failWith = 10054;
  task->AddRef();  // the test reads the task after its completion
  task->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return task->done.load(); }));
  EXPECT_EQ(task->error.load(), 10054);
  EXPECT_EQ(task->bytes.load(), 7u);
  EXPECT_NE(task->thread.load(), GetCurrentThreadId());
  task->Release();
  EXPECT_EQ(keeper.RefCount(), 0);
}

TEST_F(TaskEngineTest, AJobThatThrowsIsReleasedAndTheWorkersGoOn) {
  TaskEngine::Instance().Stop();
  Start(1);
  std::atomic<bool> second{false};
  (new Owned<Netlib::SimpleTask>(owner_, [] { throw std::runtime_error("job failed"); }))->Execute(0);
  (new Owned<Netlib::SimpleTask>(owner_, [&] { second = true; }))->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return owner_->RefCount() == 0; }));
  EXPECT_TRUE(second.load());
}

TEST_F(TaskEngineTest, ADelayedTaskRunsOnTheTickOfItsDelayAndNotBefore) {
  std::atomic<int> runs{0};
  std::atomic<DWORD> ranOn{0};
  auto* task = new Owned<Netlib::SyncTask>(owner_, [&] {
    ranOn = GetCurrentThreadId();
    ++runs;
  });
  task->Execute(3);
  Step(2);
  EXPECT_EQ(runs.load(), 0);
  Step();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(ranOn.load(), GetCurrentThreadId());  // on the timer thread
  EXPECT_EQ(owner_->RefCount(), 0);
}

TEST_F(TaskEngineTest, ADelayOfOneRunsAtTheNextTickAndAStartedSyncTaskAtOnce) {
  std::atomic<int> runs{0};
  (new Owned<Netlib::SyncTask>(owner_, [&] { ++runs; }))->Execute(0);
  EXPECT_EQ(runs.load(), 1);
  (new Owned<Netlib::SyncTask>(owner_, [&] { ++runs; }))->Execute(1);
  EXPECT_EQ(runs.load(), 1);
  Step();
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(owner_->RefCount(), 0);
}

TEST_F(TaskEngineTest, TimerTaskFifteenThreeRunsExactlyThreeTimes) {
  const LONG start = TaskEngine::Instance().Ticks();
  std::vector<LONG> passes;  // timer passes completed before each run
  auto* task = new Owned<Netlib::TimerTask<Netlib::SyncTask, 15, 3>>(
      owner_, [&] { passes.push_back(TaskEngine::Instance().Ticks() - start); });
  task->Execute(0);
  Step(60);
  EXPECT_EQ(passes, (std::vector<LONG>{0, 14, 29}));  // at once, in the 15th and in the 30th pass
  EXPECT_EQ(owner_->RefCount(), 0);
}

TEST_F(TaskEngineTest, ATimerTaskWithoutLimitRepeatsUntilCancelled) {
  std::atomic<int> runs{0};
  auto* task = new Owned<Netlib::TimerTask<Netlib::SyncTask, 1, 0>>(owner_, [&] { ++runs; });
  task->Execute(0);
  Step(5);
  EXPECT_EQ(runs.load(), 6);
  task->Cancel();
  Step();
  EXPECT_EQ(runs.load(), 6);
  EXPECT_EQ(owner_->RefCount(), 0);  // the pending run was dropped and the task released
}

TEST_F(TaskEngineTest, ARepeatTaskIsRearmedUntilItsSocketCloses) {
  struct FakeSocket {
    SOCKET GetSocket() const { return handle; }
    void AddRef() { ++outstanding; }
    void Release() { --outstanding; }
    std::atomic<SOCKET> handle{5};
    std::atomic<int> outstanding{0};
  } socket;
  std::atomic<int> runs{0};
  using Receive = Netlib::TaskImpl<Netlib::RepeatTask<Netlib::SimpleTask>, FakeSocket,
                                   Netlib::SocketClosed<FakeSocket>>;
  auto* task = new Receive(&socket, [&] {
    if (++runs == 3) socket.handle = INVALID_SOCKET;
  });
  EXPECT_EQ(socket.outstanding.load(), 1);
  task->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return socket.outstanding.load() == 0; }));
  EXPECT_EQ(runs.load(), 3);
}

TEST_F(TaskEngineTest, OnlyTheFirstCancelTaskOfAnIdReturnsFalse) {
  TaskEngine& engine = TaskEngine::Instance();
  std::atomic<int> runs{0};
  using Resend = Owned<Netlib::SearchableTask<Netlib::TimerTask<Netlib::SyncTask, 15, 3>>>;
  auto* task = new Resend(owner_, [&] { ++runs; });
  const LONG id = task->id;
  EXPECT_TRUE(engine.CancelTask(id + 1000));  // no such task
  task->Execute(3);

  Netlib::TaskBase* found = engine.FindTask(id);
  EXPECT_EQ(found, task);
  found->Release();

  EXPECT_FALSE(engine.CancelTask(id));
  // The pending run is dropped at once: the last reference goes and the task leaves the registry
  // without waiting for the timer.
  EXPECT_EQ(owner_->RefCount(), 0);
  EXPECT_EQ(engine.FindTask(id), nullptr);
  EXPECT_TRUE(engine.CancelTask(id));
  Step();
  EXPECT_TRUE(engine.CancelTask(id));
  EXPECT_EQ(runs.load(), 0);
}

// Cancelling by id a task that no run holds yet leaves it to its maker: its first Execute lets
// it go.
TEST_F(TaskEngineTest, ATaskCancelledByIdBeforeItsFirstExecuteGoesAtThatExecute) {
  TaskEngine& engine = TaskEngine::Instance();
  std::atomic<int> runs{0};
  using Resend = Owned<Netlib::SearchableTask<Netlib::TimerTask<Netlib::SyncTask, 15, 3>>>;
  auto* task = new Resend(owner_, [&] { ++runs; });
  EXPECT_FALSE(engine.CancelTask(task->id));
  EXPECT_EQ(owner_->RefCount(), 1);
  task->Execute(0);
  EXPECT_EQ(owner_->RefCount(), 0);
  EXPECT_EQ(runs.load(), 0);
}

TEST_F(TaskEngineTest, ATaskCancelledBeforeItsFirstExecuteIsReleased) {
  auto* now = new Owned<Netlib::SimpleTask>(owner_, [] {});
  auto* later = new Owned<Netlib::SyncTask>(owner_, [] {});
  EXPECT_EQ(owner_->RefCount(), 2);
  now->Cancel();
  now->Execute(0);
  EXPECT_EQ(owner_->RefCount(), 1);

  std::atomic<bool> ran{false};
  auto* pending = new Owned<Netlib::SyncTask>(owner_, [&] { ran = true; });
  pending->Execute(3);
  Step();
  pending->Cancel();  // between the first and the second tick
  Step();
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(owner_->RefCount(), 1);
  later->Cancel();
  later->Execute(5);
  EXPECT_EQ(owner_->RefCount(), 0);
}

TEST_F(TaskEngineTest, ATaskWrapIsCountedButLeftToItsOwner) {
  Netlib::TaskWrap<Netlib::SyncTask> member;
  std::atomic<int> runs{0};
  member.SetCallback([&] { ++runs; });
  member.Execute(0);
  member.Execute(0);
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(member.AddRef(), 1);  // every run gave its reference back, nothing was deleted
  member.Release();
  member.Cancel();
  member.Execute(0);
  EXPECT_EQ(runs.load(), 2);
}

TEST_F(TaskEngineTest, IdsAfterStartBeginAtTheTickCountsLowBitsPlusOne) {
  TaskEngine::Instance().Stop();
  clock_.Set(0x12345);  // low four bits 5
  Start(1);
  Netlib::TaskWrap<Netlib::SyncTask> first, second;
  EXPECT_EQ(first.id, 6);
  EXPECT_EQ(second.id, 7);
}

TEST_F(TaskEngineTest, AssociateBindsASocketWithItselfAsKey) {
  HANDLE socketLike = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const SOCKET s = reinterpret_cast<SOCKET>(socketLike);
  EXPECT_EQ(TaskEngine::Instance().Associate(s), TaskEngine::Instance().GetPort());
  HANDLE port = nullptr;
  ULONG_PTR key = 0;
  ASSERT_TRUE(Platform::FindCompletionPort(socketLike, &port, &key));
  EXPECT_EQ(key, s);
  EXPECT_EQ(TaskEngine::Instance().Associate(s), reinterpret_cast<HANDLE>(ERROR_INVALID_PARAMETER));
  Platform::DissociateCompletionPort(socketLike);
  CloseHandle(socketLike);
}

TEST(TaskEngineStop, StopReturnsWithEveryWorkerEnded) {
  TaskEngine& engine = TaskEngine::Instance();
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const LONG expected = static_cast<LONG>(info.dwNumberOfProcessors) * 2 + 2 + 1;  // and the timer
  engine.Start(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return engine.LiveThreads() == expected; }));
  Owner owner;
  std::atomic<int> ran{0};
  for (int i = 0; i < 50; ++i) (new Owned<Netlib::SimpleTask>(&owner, [&] { ++ran; }))->Execute(0);
  (new Owned<Netlib::SyncTask>(&owner, [] {}))->Execute(600);  // no timer will start it now
  engine.Stop();
  EXPECT_EQ(engine.LiveThreads(), 0);
  EXPECT_EQ(ran.load(), 50);  // every job queued before Stop ran
  EXPECT_EQ(owner.RefCount(), 0);  // and the delayed one was let go
  EXPECT_FALSE(engine.IsRunning());
}

TEST(TaskEngineStop, AJobStartedWithoutAnEngineIsLetGo) {
  Owner owner;
  std::atomic<bool> ran{false};
  (new Owned<Netlib::SimpleTask>(&owner, [&] { ran = true; }))->Execute(0);
  EXPECT_EQ(owner.RefCount(), 0);
  EXPECT_FALSE(ran.load());
}

TEST(TaskEngineStop, AnOwnerWaitsForItsPendingTasks) {
  TaskEngine& engine = TaskEngine::Instance();
  engine.Start(2);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto owner = std::make_unique<Owner>();
  for (int i = 0; i < 2; ++i)
    (new Owned<Netlib::SimpleTask>(owner.get(), [&] { WaitForSingleObject(release, INFINITE); }))->Execute(0);
  std::atomic<bool> destroyed{false};
  std::thread destroyer([&] {
    owner.reset();
    destroyed = true;
  });
  EXPECT_FALSE(TestEnv::WaitFor([&] { return destroyed.load(); }, 100));
  SetEvent(release);
  destroyer.join();
  EXPECT_TRUE(destroyed.load());
  engine.Stop();
  CloseHandle(release);
}

// Its tasks end on other threads in real time: a manual clock that stands still holds nothing up.
TEST(TaskEngineStop, AnOwnerOnAStandingManualClockIsDestroyedOnceItsTasksEnd) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  TaskEngine& engine = TaskEngine::Instance();
  engine.Start(2);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> inside{false};
  auto owner = std::make_unique<Owner>();
  (new Owned<Netlib::SimpleTask>(owner.get(), [&] {
    inside = true;
    WaitForSingleObject(release, INFINITE);
  }))->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return inside.load(); }));
  std::atomic<bool> destroyed{false};
  std::thread destroyer([&] {
    owner.reset();
    destroyed = true;
  });
  EXPECT_FALSE(TestEnv::WaitFor([&] { return destroyed.load(); }, 100));  // waits while the task runs
  SetEvent(release);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return destroyed.load(); }));
  if (!destroyed) clock.Advance(1000);  // lets the old wait go, so the test ends
  destroyer.join();
  engine.Stop();
  CloseHandle(release);
}

// The log library of the logging tests records what the engine logs.
class TaskEngineStopLogged : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RecordingLog.dll");
    module_ = LoadLibraryW(path.c_str());
    ASSERT_NE(module_, nullptr);
    ASSERT_EQ(CLogHelper::OpenLog(path.c_str(), L"", 8), 1);
  }
  void TearDown() override {
    CLogHelper::CloseLog();
    if (module_) FreeLibrary(module_);
  }
  std::vector<std::wstring> Texts(const wchar_t* function) {
    auto count = Proc<int (*)()>("RecordingCount");
    auto name = Proc<const wchar_t* (*)(int)>("RecordingFunction");
    auto text = Proc<const wchar_t* (*)(int)>("RecordingText");
    std::vector<std::wstring> texts;
    for (int i = 0; i < count(); ++i)
      if (std::wstring(name(i)) == function) texts.push_back(text(i));
    return texts;
  }
  template <class F>
  F Proc(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  HMODULE module_ = nullptr;
};

TEST_F(TaskEngineStopLogged, AWorkerStuckInAJobIsLoggedAndLeftToEndOnItsOwn) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  TaskEngine& engine = TaskEngine::Instance();
  engine.Start(2);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return engine.LiveThreads() == 3; }));
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> inside{false};
  Owner owner;
  (new Owned<Netlib::SimpleTask>(&owner, [&] {
    inside = true;
    WaitForSingleObject(release, INFINITE);
  }))->Execute(0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return inside.load(); }));

  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    engine.Stop();
    stopped = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return engine.LiveThreads() == 1; }));  // timer and idle worker
  for (int i = 0; i < 5 && !stopped; ++i) {  // until Stop's 30 seconds have passed on the clock
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1 || stopped; }));
    clock.Advance(30000);
    TestEnv::WaitFor([&] { return stopped.load(); }, 200);
  }
  stopper.join();
  EXPECT_EQ(Texts(L"Netlib::TaskEngine::Stop()"),
            std::vector<std::wstring>{L"1 of 2 worker threads did not end within 30000 ms\r\n"});
  EXPECT_EQ(engine.LiveThreads(), 1);

  SetEvent(release);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return engine.LiveThreads() == 0; }));
  EXPECT_EQ(owner.RefCount(), 0);
  CloseHandle(release);
}

// A program that returns from main with the engine running, a receive pending and a job inside a
// wait on the clock: the job ends and every engine thread is gone before the statics are.
TEST(TaskEngineExit, AProgramEndingWithTheEngineRunningStopsItBeforeItsStaticsGo) {
  const std::string report = TestEnv::Root() + "/exit-probe.txt";
  HANDLE process = Platform::StartProcess(Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Tessel/net/EngineExitProbe"),
                                          {Platform::Utf8ToWide(report)});
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(TestEnv::ReadFile(report), "threads 0 job ended clock read\n");
}

}  // namespace
