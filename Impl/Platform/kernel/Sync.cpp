#include "Platform/kernel/Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/SharedEvent.h"
#include "Platform/kernel/SystemInfo.h"

namespace Platform {

std::unique_lock<std::mutex> LockSpinning(std::mutex& mutex) {
  std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
  LockSpinning(lock);
  return lock;
}

void LockSpinning(std::unique_lock<std::mutex>& lock) {
  for (int i = 0; i < kLockSpins; ++i) {
    if (lock.try_lock()) return;
    YieldProcessor();
  }
  lock.lock();
}

namespace {

class EventObject : public SettableEvent {
 public:
  EventObject(bool manual, bool initial) : manual_(manual), signaled_(initial) {}
  bool IsSignaled() const override { return signaled_; }
  void Acquire() override {
    if (!manual_) signaled_ = false;
  }
  void Set(bool value) override {
    {
      std::lock_guard<std::mutex> guard(WaitLock());
      signaled_ = value;
    }
    if (value) NotifyWaiters(*this);
  }

 private:
  const bool manual_;
  bool signaled_;
};

// A named mutex is visible to other processes through an exclusive advisory lock on a file in the
// per-user runtime folder: the first opener takes the lock, later openers see it taken (183). The
// kernel drops the lock when the holder's last descriptor closes, also when the process dies.
class MutexObject : public KernelObject {
 public:
  ~MutexObject() override {
    if (fd_ >= 0) close(fd_);
  }
  bool IsSignaled() const override { return count_ == 0 || owner_ == std::this_thread::get_id(); }
  void Acquire() override {
    owner_ = std::this_thread::get_id();
    ++count_;
  }
  bool Release() {
    {
      std::lock_guard<std::mutex> guard(WaitLock());
      if (count_ == 0 || owner_ != std::this_thread::get_id()) return false;
      if (--count_ == 0) owner_ = std::thread::id();
    }
    NotifyWaiters(*this);
    return true;
  }
  // Returns true when another process already holds the name.
  bool OpenSystemWide(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return false;
    close(fd_);
    fd_ = -1;
    return true;
  }

 private:
  int fd_ = -1;
  std::thread::id owner_;
  unsigned count_ = 0;
};

template <class T>
struct NamedObjects {
  std::mutex lock;
  std::map<std::wstring, std::weak_ptr<T>> byName;
};

template <class T>
NamedObjects<T>& Named() {
  static NamedObjects<T>* named = new NamedObjects<T>;
  return *named;
}

}  // namespace
}  // namespace Platform

using namespace Platform;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  SetLastError(ERROR_SUCCESS);
  if (!name || !*name) return RegisterHandle(std::make_shared<EventObject>(manualReset, initialState));
  bool existed = false;
  HANDLE event = CreateNamedEvent(ObjectName(name), manualReset, initialState, existed);
  if (event && existed) SetLastError(ERROR_ALREADY_EXISTS);
  return event;
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenNamedEvent(ObjectName(name));
}

BOOL SetEvent(HANDLE event) {
  auto object = LookupHandleAs<SettableEvent>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Set(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = LookupHandleAs<SettableEvent>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Set(false);
  return TRUE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  SetLastError(ERROR_SUCCESS);
  std::shared_ptr<MutexObject> mutex;
  bool existed = false;
  if (name && *name) {
    auto& named = Named<MutexObject>();
    std::lock_guard<std::mutex> guard(named.lock);
    auto& slot = named.byName[ObjectName(name)];
    mutex = slot.lock();
    existed = mutex != nullptr;
    if (!mutex) {
      mutex = std::make_shared<MutexObject>();
      existed = mutex->OpenSystemWide(NameFile("mutex", ObjectName(name)));
      slot = mutex;
    }
  } else {
    mutex = std::make_shared<MutexObject>();
  }
  if (initialOwner && !existed) {
    std::lock_guard<std::mutex> guard(WaitLock());
    mutex->Acquire();
  }
  HANDLE handle = RegisterHandle(mutex);
  if (existed) SetLastError(ERROR_ALREADY_EXISTS);
  return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto object = LookupHandleAs<MutexObject>(mutex);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->mutex = new std::recursive_mutex; }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete section->mutex;
  section->mutex = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { section->mutex->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return section->mutex->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { section->mutex->unlock(); }
