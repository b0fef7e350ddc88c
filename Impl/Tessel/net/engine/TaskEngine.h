// The process-wide engine: one completion port served by worker threads, and a timer thread that
// starts delayed tasks once a second (on the platform clock).
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Common/SysSection.h"
#include "Platform/kernel/WinTypes.h"
#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/net/engine/TaskBase.h"

namespace Netlib {

// Marks the tasks that SearchableTask registers under their id.
class Searchable {};

class TaskEngine {
 public:
  // Made on first use and never destroyed: threads that outlive Stop still find it.
  static TaskEngine& Instance();

  // workers 0: twice the processors plus two; below 1: none. Ignored while running. A program
  // that exits without Stop is stopped at exit, and its threads waited for (30 s of real time at
  // most), before the statics made ahead of this call are destroyed.
  void Start(int workers);
  // Signals, joins each kind of thread for up to 30 seconds, logs what did not end and closes the
  // port. Threads are never killed; one that did not end leaves on its own.
  void Stop();
  bool IsRunning() const;

  // The port, or the error code when the association fails. The socket is its own key.
  HANDLE Associate(SOCKET socket);
  HANDLE GetPort() const { return port_.load(); }
  // The worker-task pattern: the record (pointing back at the task) goes to the port with no bytes
  // and key 0, and a worker completes the task. FALSE when there is no port to post to.
  BOOL PostCompletion(CompletionRecord& record, TaskBase* task);

  // The caller already holds the reference that the delayed run consumes.
  void AddDelayed(TaskBase* task, int delaySeconds);
  // Drops the delayed runs of a task the caller holds a reference to, with their references.
  void DropDelayedRuns(TaskBase* task);

  void AddSearchable(LONG id, TaskBase* task);
  // Erases the entry of `id` when it names `task` (or any entry of `id` when task is null).
  void RemoveSearchable(LONG id, TaskBase* task = nullptr);
  // Drops one reference of a registered task and, when it was the last, its registry entry, both
  // under the registry lock (which only the last reference needs). Returns the references left.
  LONG ReleaseSearchable(TaskBase* task, volatile LONG* refs);
  // False only when this call cancelled a live task; true for an unknown or cancelled id. The
  // cancelled task's delayed runs are dropped at once, so it goes as soon as nothing else holds it.
  bool CancelTask(LONG id);
  // The registered task with one reference added, or null.
  TaskBase* FindTask(LONG id);

  LONG NextId();

  // Timer passes made since the engine was made (lets a test step delayed tasks tick by tick).
  LONG Ticks() const;
  // Engine threads that have not ended yet, of this and earlier runs.
  LONG LiveThreads() const;

  struct Run;

 private:
  TaskEngine() = default;
  static DWORD WorkerMain(LPVOID run);
  static DWORD TimerMain(LPVOID run);
  void Tick();
  void DropDelayed();
  static void JoinWorkers(const std::vector<HANDLE>& workers, DWORD timeoutMs);

  std::atomic<HANDLE> port_{nullptr};
  std::shared_ptr<Run> run_;
  mutable CSysSection runLock_;

  struct Delayed {
    LONG ticks;
    TaskBase* task;
  };
  using DelayedList = std::list<Delayed>;
  void Undelay(DelayedList::iterator entry);
  // Takes the delayed runs of a task off the timer; the caller then holds their references.
  int TakeDelayedRuns(TaskBase* task);

  DelayedList delayed_;  // in the order they were added, which is the order due ones start in
  std::unordered_multimap<TaskBase*, DelayedList::iterator> delayedOf_;
  CSysSection delayedLock_;

  // The registry of findable tasks, spread over shards by id so that sends, acknowledgements and
  // releases on different tasks do not wait for one lock.
  struct SearchableShard {
    std::map<LONG, TaskBase*> tasks;
    CSysSection lock;
  };
  static constexpr int kSearchableShards = 16;
  SearchableShard& ShardOf(LONG id) { return searchable_[static_cast<ULONG>(id) % kSearchableShards]; }
  SearchableShard searchable_[kSearchableShards];

  volatile LONG nextId_ = 0;
  volatile LONG ticks_ = 0;
  volatile LONG liveThreads_ = 0;
};

}  // namespace Netlib
