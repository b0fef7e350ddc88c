#include "Tessel/net/engine/TaskEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/CompletionPort.h"

namespace Netlib {

namespace {

constexpr DWORD kJoinTimeoutMs = 30000;
constexpr DWORD kTickMs = 1000;

LONG Load(const volatile LONG& value) { return __atomic_load_n(&value, __ATOMIC_SEQ_CST); }

}  // namespace

// What the threads of one Start share. Each thread holds it, so a thread that outlives Stop still
// reads its own run's flag and port, not those of a later Start.
struct TaskEngine::Run {
  TaskEngine* engine = nullptr;
  HANDLE port = nullptr;
  HANDLE stopEvent = nullptr;  // wakes the timer thread from its tick wait
  std::atomic<bool> running{true};
  std::vector<HANDLE> workers;
  HANDLE timer = nullptr;
  ~Run() { CloseHandle(stopEvent); }
};

namespace {

// A thread's start parameter: its own reference to the run.
using RunRef = std::shared_ptr<TaskEngine::Run>;

HANDLE StartThread(LPTHREAD_START_ROUTINE routine, const RunRef& run) {
  auto* ref = new RunRef(run);
  HANDLE thread = CreateThread(nullptr, 0, routine, ref, 0, nullptr);
  if (!thread) delete ref;
  return thread;
}

// A program that exits with the engine running (or with a worker that Stop left inside its job)
// must not have its threads run jobs while the statics those jobs use are destroyed. Start
// registers this each time, so it runs before the destructors of whatever was made before that
// Start. The wait is on real time: a test's manual clock may stand still at exit.
void StopAtExit() {
  TaskEngine& engine = TaskEngine::Instance();
  engine.Stop();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJoinTimeoutMs);
  while (engine.LiveThreads() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (engine.LiveThreads() == 0) return;
  CLogHelper::Log(1, L"Netlib::TaskEngine", L"%d threads still ran at exit after %u ms\r\n",
                  static_cast<int>(engine.LiveThreads()), kJoinTimeoutMs);
}

}  // namespace

TaskEngine& TaskEngine::Instance() {
  static TaskEngine* engine = new TaskEngine;
  return *engine;
}

LONG TaskEngine::NextId() { return InterlockedIncrement(&nextId_); }

LONG TaskEngine::Ticks() const { return Load(ticks_); }

LONG TaskEngine::LiveThreads() const { return Load(liveThreads_); }

bool TaskEngine::IsRunning() const {
  CAutoLock lock(&runLock_);
  return run_ != nullptr;
}

void TaskEngine::Start(int workers) {
  CAutoLock lock(&runLock_);
  if (run_) return;
  InterlockedExchange(&nextId_, static_cast<LONG>(GetTickCount() & 0xF));
  auto run = std::make_shared<Run>();
  run->engine = this;
  run->port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
  run->stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  port_ = run->port;
  if (workers == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    workers = static_cast<int>(info.dwNumberOfProcessors) * 2 + 2;
  }
  for (int i = 0; i < workers; ++i) {
    if (HANDLE thread = StartThread(&TaskEngine::WorkerMain, run)) run->workers.push_back(thread);
  }
  run->timer = StartThread(&TaskEngine::TimerMain, run);
  run_ = run;
  std::atexit(&StopAtExit);
}

void TaskEngine::Stop() {
  std::shared_ptr<Run> run;
  {
    CAutoLock lock(&runLock_);
    run.swap(run_);
  }
  if (!run) return;
  run->running = false;
  SetEvent(run->stopEvent);
  if (run->timer && WaitForSingleObject(run->timer, kJoinTimeoutMs) != WAIT_OBJECT_0) {
    CLogHelper::Log(1, L"Netlib::TaskEngine::Stop()", L"timer thread did not end within %u ms\r\n",
                    kJoinTimeoutMs);
  }
  for (size_t i = 0; i < run->workers.size(); ++i) PostQueuedCompletionStatus(run->port, 0, 0, nullptr);
  JoinWorkers(run->workers, kJoinTimeoutMs);
  // Workers still inside a job find the port closed when they come back and end then.
  port_ = nullptr;
  CloseHandle(run->port);
  for (HANDLE thread : run->workers) CloseHandle(thread);
  if (run->timer) CloseHandle(run->timer);
  DropDelayed();
}

// Waits for every worker within one deadline, in groups of at most MAXIMUM_WAIT_OBJECTS.
void TaskEngine::JoinWorkers(const std::vector<HANDLE>& workers, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  size_t ended = 0;
  for (size_t first = 0; first < workers.size(); first += MAXIMUM_WAIT_OBJECTS) {
    const DWORD count = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, workers.size() - first));
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    if (WaitForMultipleObjects(count, &workers[first], TRUE, left) == WAIT_OBJECT_0) ended += count;
  }
  if (ended == workers.size()) return;
  size_t running = 0;
  for (HANDLE thread : workers) running += WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 ? 0 : 1;
  CLogHelper::Log(1, L"Netlib::TaskEngine::Stop()", L"%d of %d worker threads did not end within %u ms\r\n",
                  static_cast<int>(running), static_cast<int>(workers.size()), timeoutMs);
}

DWORD TaskEngine::WorkerMain(LPVOID parameter) {
  RunRef run = *static_cast<RunRef*>(parameter);
  delete static_cast<RunRef*>(parameter);
  TaskEngine* engine = run->engine;
  InterlockedIncrement(&engine->liveThreads_);
  CoInitialize(nullptr);
  // Completions come out in order, so every job queued before Stop's quit signals still runs.
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED overlapped = nullptr;
    const BOOL ok = GetQueuedCompletionStatus(run->port, &bytes, &key, &overlapped, INFINITE);
    if (overlapped) {
      auto* record = reinterpret_cast<CompletionRecord*>(overlapped);
      record->bytes = bytes;
      if (!ok) record->error = static_cast<int>(GetLastError());
      record->task->Complete();
      continue;
    }
    if (ok) break;  // the quit signal
    const DWORD error = GetLastError();
    if (error == ERROR_ABANDONED_WAIT_0 || error == ERROR_INVALID_HANDLE) break;  // the port is closed
  }
  CoUninitialize();
  InterlockedDecrement(&engine->liveThreads_);
  return 0;
}

DWORD TaskEngine::TimerMain(LPVOID parameter) {
  RunRef run = *static_cast<RunRef*>(parameter);
  delete static_cast<RunRef*>(parameter);
  TaskEngine* engine = run->engine;
  InterlockedIncrement(&engine->liveThreads_);
  CoInitialize(nullptr);
  while (run->running) {
    engine->Tick();
    WaitForSingleObject(run->stopEvent, kTickMs);
  }
  CoUninitialize();
  InterlockedDecrement(&engine->liveThreads_);
  return 0;
}

// One pass of the timer: counts every delayed task down by a tick and starts those that are due.
// Tasks run and cancelled ones are let go only after the lock is released.
void TaskEngine::Tick() {
  std::vector<TaskBase*> due, dropped;
  {
    CAutoLock lock(&delayedLock_);
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      const auto entry = it++;
      if (entry->task->IsCancelled()) {
        dropped.push_back(entry->task);
        Undelay(entry);
      } else if (--entry->ticks <= 0) {
        due.push_back(entry->task);
        Undelay(entry);
      }
    }
  }
  for (TaskBase* task : dropped) task->Release();
  for (TaskBase* task : due) {
    try {
      task->DoExecute();  // the reference taken by Execute travels on to this run
    } catch (...) {
      CLogHelper::Log(1, L"Netlib::TaskEngine::Tick()", L"task %d failed to start\r\n", static_cast<int>(task->id));
    }
  }
  InterlockedIncrement(&ticks_);
}

// Delayed runs that no timer will start any more give their references back, so their tasks and
// the owners waiting for them are not held for ever.
void TaskEngine::DropDelayed() {
  std::list<Delayed> left;
  {
    CAutoLock lock(&delayedLock_);
    left.swap(delayed_);
    delayedOf_.clear();
  }
  for (const Delayed& entry : left) entry.task->Release();
}

HANDLE TaskEngine::Associate(SOCKET socket) {
  HANDLE port = CreateIoCompletionPort(reinterpret_cast<HANDLE>(socket), port_.load(), socket, 0);
  if (port) return port;
  return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GetLastError()));
}

BOOL TaskEngine::PostCompletion(CompletionRecord& record, TaskBase* task) {
  record.task = task;
  return PostQueuedCompletionStatus(port_.load(), 0, 0, &record.overlapped);
}

void TaskEngine::AddDelayed(TaskBase* task, int delaySeconds) {
  CAutoLock lock(&delayedLock_);
  delayed_.push_back(Delayed{delaySeconds, task});
  delayedOf_.emplace(task, std::prev(delayed_.end()));
}

// Called with the delayed lock held.
void TaskEngine::Undelay(DelayedList::iterator entry) {
  auto range = delayedOf_.equal_range(entry->task);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second != entry) continue;
    delayedOf_.erase(it);
    break;
  }
  delayed_.erase(entry);
}

int TaskEngine::TakeDelayedRuns(TaskBase* task) {
  CAutoLock lock(&delayedLock_);
  int taken = 0;
  auto range = delayedOf_.equal_range(task);
  for (auto it = range.first; it != range.second; ++it, ++taken) delayed_.erase(it->second);
  delayedOf_.erase(range.first, range.second);
  return taken;
}

// Each delayed run held a reference of its own: they go after the lock is let go.
void TaskEngine::DropDelayedRuns(TaskBase* task) {
  for (int held = TakeDelayedRuns(task); held > 0; --held) task->Release();
}

void TaskEngine::AddSearchable(LONG id, TaskBase* task) {
  SearchableShard& shard = ShardOf(id);
  CAutoLock lock(&shard.lock);
  shard.tasks[id] = task;
}

void TaskEngine::RemoveSearchable(LONG id, TaskBase* task) {
  SearchableShard& shard = ShardOf(id);
  CAutoLock lock(&shard.lock);
  auto it = shard.tasks.find(id);
  if (it != shard.tasks.end() && (!task || it->second == task)) shard.tasks.erase(it);
}

// A reference that is not the last one goes without the lock: FindTask adds references only under
// the lock, so a count above one cannot drop to zero meanwhile. The first look is an atomic read
// too: other threads change the count all the while.
LONG TaskEngine::ReleaseSearchable(TaskBase* task, volatile LONG* refs) {
  for (LONG seen = __atomic_load_n(refs, __ATOMIC_RELAXED); seen > 1;) {
    const LONG was = InterlockedCompareExchange(refs, seen - 1, seen);
    if (was == seen) return seen - 1;
    seen = was;
  }
  SearchableShard& shard = ShardOf(task->id);
  CAutoLock lock(&shard.lock);
  const LONG left = InterlockedDecrement(refs);
  if (left == 0) {
    auto it = shard.tasks.find(task->id);
    if (it != shard.tasks.end() && it->second == task) shard.tasks.erase(it);
  }
  return left;
}

// The delayed runs are taken off under the registry lock: their references keep the task alive
// past it, and a task no run holds (one not started yet) is left to whoever holds it.
bool TaskEngine::CancelTask(LONG id) {
  TaskBase* task = nullptr;
  int held = 0;
  {
    SearchableShard& shard = ShardOf(id);
    CAutoLock lock(&shard.lock);
    auto it = shard.tasks.find(id);
    if (it == shard.tasks.end() || it->second->IsCancelled()) return true;
    task = it->second;
    task->Cancel();  // under the lock, so that only one caller sees the task live
    held = TakeDelayedRuns(task);
  }
  for (; held > 0; --held) task->Release();
  return false;
}

TaskBase* TaskEngine::FindTask(LONG id) {
  SearchableShard& shard = ShardOf(id);
  CAutoLock lock(&shard.lock);
  auto it = shard.tasks.find(id);
  if (it == shard.tasks.end()) return nullptr;
  it->second->AddRef();
  return it->second;
}

}  // namespace Netlib
