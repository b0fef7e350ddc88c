// Makes a deletable task out of any task class: the reference count, the cancelled flag and the
// owner, whose reference the task holds for its whole life.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "Platform/kernel/Sync.h"
#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/net/engine/RefCounter.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace Netlib {

// A task that nothing owns.
struct NullOwner {};

// What holding an owner means: nothing for no owner, its count for an owner that carries a
// RefCounter, the outstanding-task count (AddRef/Release) for a socket.
template <class Owner>
void AcquireOwner(Owner* owner) {
  if constexpr (std::is_same_v<Owner, NullOwner>) {
    return;
  } else if constexpr (std::is_base_of_v<RefCounter, Owner>) {
    if (owner) owner->IncrementRef();
  } else {
    if (owner) owner->AddRef();
  }
}

template <class Owner>
void ReleaseOwner(Owner* owner) {
  if constexpr (std::is_same_v<Owner, NullOwner>) {
    return;
  } else if constexpr (std::is_base_of_v<RefCounter, Owner>) {
    if (owner) owner->DecrementRef();
  } else {
    if (owner) owner->Release();
  }
}

// Cancelled only by Cancel.
template <class Owner>
struct NullOwnerCanceled {
  static bool IsCancelled(bool flag, Owner*) { return flag; }
};

// Cancelled by Cancel or once the owner socket is closed (its handle is INVALID_SOCKET).
template <class Socket>
struct SocketClosed {
  static bool IsCancelled(bool flag, Socket* socket) {
    return flag || !socket || socket->GetSocket() == INVALID_SOCKET;
  }
};

template <class Task, class Owner, class CancelPolicy>
class TaskImpl : public Task {
 public:
  template <class... Args>
  explicit TaskImpl(Owner* owner = nullptr, Args&&... args) : Task(std::forward<Args>(args)...), owner_(owner) {
    AcquireOwner(owner_);
  }
  ~TaskImpl() override { ReleaseOwner(owner_); }

  LONG AddRef() override { return InterlockedIncrement(&refs_); }
  LONG Release() override {
    const LONG left = DropReference();
    if (left == 0) delete this;
    return left;
  }
  void Cancel() override { cancelled_ = true; }
  bool IsCancelled() override { return CancelPolicy::IsCancelled(cancelled_, owner_); }
  Owner* GetOwner() const { return owner_; }

 private:
  // A registered task leaves the registry in the same step as its last reference, so the registry
  // never hands out a task that is being destroyed.
  LONG DropReference() {
    if constexpr (std::is_base_of_v<Searchable, Task>) {
      return TaskEngine::Instance().ReleaseSearchable(this, &refs_);
    } else {
      return InterlockedDecrement(&refs_);
    }
  }

  volatile LONG refs_ = 0;
  std::atomic<bool> cancelled_{false};
  Owner* const owner_;
};

}  // namespace Netlib
