// The behaviours a task class is wrapped in: one-shot, re-armed after each completion, repeated
// on a timer, findable by id, or held as a member of its owner.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "Platform/kernel/Sync.h"
#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace Netlib {

template <class T>
class EmptyTask : public T {
 public:
  using T::T;
};

// Started again at once after every completion, until cancelled (receives stay armed).
template <class T>
class RepeatTask : public T {
 public:
  using T::T;
  void DoComplete() override {
    T::DoComplete();
    this->Execute(0);
  }
};

// Started again `interval` seconds after each completion, `repeats` completions in all (0: until
// cancelled).
template <class T, int interval, int repeats>
class TimerTask : public T {
 public:
  using T::T;
  void DoComplete() override {
    ++completions;
    T::DoComplete();
    if (completions < limit || limit == 0) this->Execute(interval);
  }

  int limit = repeats;
  // Read from other threads too (the transport's time-out check, tests waiting for a re-send).
  std::atomic<int> completions{0};
};

// Registered under its id while it exists; the registry holds no reference.
template <class T>
class SearchableTask : public T, public Searchable {
 public:
  template <class... Args>
  explicit SearchableTask(Args&&... args) : T(std::forward<Args>(args)...) {
    TaskEngine::Instance().AddSearchable(this->id, this);
  }
  ~SearchableTask() override { TaskEngine::Instance().RemoveSearchable(this->id, this); }
};

// Counted and cancelled like TaskImpl, but a member of its owner, which destroys it: the last
// Release deletes nothing.
template <class T>
class TaskWrap : public T {
 public:
  using T::T;
  ~TaskWrap() override {
    if constexpr (std::is_base_of_v<Searchable, T>) TaskEngine::Instance().RemoveSearchable(this->id, this);
  }
  LONG AddRef() override { return InterlockedIncrement(&refs_); }
  LONG Release() override { return InterlockedDecrement(&refs_); }
  void Cancel() override { cancelled_ = true; }
  bool IsCancelled() override { return cancelled_; }

 private:
  volatile LONG refs_ = 0;
  std::atomic<bool> cancelled_{false};
};

}  // namespace Netlib
