#include "Platform/kernel/Handles.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

// Spread over shards by handle value: every socket call and completion-port wait looks a handle
// up, from every thread at once.
struct HandleShard {
  std::mutex lock;
  std::map<uintptr_t, std::shared_ptr<KernelObject>> objects;
};

struct HandleTable {
  static constexpr uintptr_t kShards = 16;
  std::atomic<uintptr_t> next{0x1000};
  HandleShard shards[kShards];
  HandleShard& ShardOf(uintptr_t value) { return shards[(value >> 2) % kShards]; }
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives until exit, also for exit-time closes
  return *table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  const uintptr_t value = t.next.fetch_add(4);
  HandleShard& shard = t.ShardOf(value);
  std::lock_guard<std::mutex> guard(shard.lock);
  shard.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  HandleShard& shard = Table().ShardOf(value);
  std::lock_guard<std::mutex> guard(shard.lock);
  auto it = shard.objects.find(value);
  return it == shard.objects.end() ? nullptr : it->second;
}

}  // namespace Platform

BOOL GetProcessHandleCount(HANDLE, DWORD* count) {
  if (!count) return FALSE;
  Platform::HandleTable& t = Platform::Table();
  DWORD open = 0;
  for (Platform::HandleShard& shard : t.shards) {
    std::lock_guard<std::mutex> guard(shard.lock);
    open += static_cast<DWORD>(shard.objects.size());
  }
  *count = open;
  return TRUE;
}

namespace Platform {

std::mutex& WaitLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void NotifyWaiters(KernelObject& object) {
  std::lock_guard<std::mutex> guard(WaitLock());
  for (std::condition_variable* waiter : object.waiters_) waiter->notify_one();
}

// One thread's wait: its own condition, listed with each object it waits on for as long as it
// waits (WaitLock() held throughout, but while the condition releases it).
class ObjectWait {
 public:
  explicit ObjectWait(const std::vector<std::shared_ptr<KernelObject>>& objects) : objects_(objects) {
    for (auto& o : objects_) o->waiters_.push_back(&condition_);
  }
  ~ObjectWait() {
    for (auto& o : objects_) {
      auto& list = o->waiters_;
      list.erase(std::find(list.begin(), list.end(), &condition_));
    }
  }
  ObjectWait(const ObjectWait&) = delete;
  ObjectWait& operator=(const ObjectWait&) = delete;
  std::condition_variable& Condition() { return condition_; }

 private:
  const std::vector<std::shared_ptr<KernelObject>>& objects_;
  std::condition_variable condition_;
};

}  // namespace Platform

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<Platform::KernelObject> released;
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  Platform::HandleShard& shard = Platform::Table().ShardOf(value);
  {
    std::lock_guard<std::mutex> guard(shard.lock);
    auto it = shard.objects.find(value);
    if (it == shard.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    released = std::move(it->second);
    shard.objects.erase(it);
  }
  released.reset();  // the object's destructor runs outside the table lock
  return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, PHANDLE target, DWORD, BOOL, DWORD) {
  auto object = Platform::LookupHandle(source);
  if (!object || !target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *target = Platform::RegisterHandle(object);
  return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Platform::KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = Platform::LookupHandle(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  std::unique_lock<std::mutex> lock(Platform::WaitLock());
  DWORD signaled = WAIT_TIMEOUT;
  auto ready = [&] {
    if (waitAll) {
      for (auto& o : objects)
        if (!o->IsSignaled()) return false;
      signaled = WAIT_OBJECT_0;
      return true;
    }
    for (DWORD i = 0; i < count; ++i) {
      if (objects[i]->IsSignaled()) {
        signaled = WAIT_OBJECT_0 + i;
        return true;
      }
    }
    return false;
  };
  if (!ready()) {
    Platform::ObjectWait wait(objects);
    if (!Platform::TimedWait(wait.Condition(), lock, timeoutMs, ready)) return WAIT_TIMEOUT;
  }
  if (waitAll) {
    for (auto& o : objects) o->Acquire();
  } else {
    objects[signaled - WAIT_OBJECT_0]->Acquire();
  }
  return signaled;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}
