#include "Platform/kernel/SharedEvent.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

// The shared part of an event: the file mapped by every process that has it open. The generation
// moves on every SetEvent; each process's watcher sleeps on it (a futex on the shared mapping)
// and wakes that process's waiters.
struct SharedState {
  uint32_t magic;
  uint32_t manual;
  uint32_t signaled;
  uint32_t generation;
};
const uint32_t kMagic = 0x45766E74;

void WakeAll(uint32_t* address) {
  syscall(SYS_futex, address, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Opening holds the name's guard lock, so that creating and initialising the file are one step
// for the processes that race for the name.
class GuardLock {
 public:
  explicit GuardLock(const std::string& path) : fd_(open((path + ".guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~GuardLock() {
    if (fd_ >= 0) close(fd_);
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Every process that has the event open holds a shared lock on its file; a process that gets
// the exclusive lock knows that nobody else has it open (also after a holder died) and starts it
// afresh.
class NamedEvent : public SettableEvent {
 public:
  ~NamedEvent() override {
    if (watcher_.joinable()) {
      stop_ = true;
      __atomic_add_fetch(&state_->generation, 1, __ATOMIC_SEQ_CST);
      WakeAll(&state_->generation);
      watcher_.join();
    }
    if (state_) munmap(state_, sizeof(SharedState));
    if (fd_ >= 0) close(fd_);
  }

  // Last error 2 when !create and no process has the event; `existed` as CreateNamedEvent says.
  bool Open(const std::string& path, bool create, bool manual, bool initial, bool& existed) {
    GuardLock guard(path);
    if (!guard.Held()) return Fail(ErrorFromErrno(errno));
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return Fail(ErrorFromErrno(errno));
    const bool alone = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    if (alone && !create) return Fail(ERROR_FILE_NOT_FOUND);
    if (alone && (ftruncate(fd_, 0) != 0 || ftruncate(fd_, sizeof(SharedState)) != 0)) return Fail(ErrorFromErrno(errno));
    struct stat info {};
    if (flock(fd_, LOCK_SH) != 0 || fstat(fd_, &info) != 0 || info.st_size < static_cast<off_t>(sizeof(SharedState))) {
      return Fail(ERROR_INVALID_HANDLE);
    }
    void* mapped = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (mapped == MAP_FAILED) return Fail(ErrorFromErrno(errno));
    state_ = static_cast<SharedState*>(mapped);
    if (alone) {
      state_->manual = manual ? 1 : 0;
      __atomic_store_n(&state_->signaled, initial ? 1u : 0u, __ATOMIC_SEQ_CST);
      __atomic_store_n(&state_->magic, kMagic, __ATOMIC_SEQ_CST);
    } else if (__atomic_load_n(&state_->magic, __ATOMIC_SEQ_CST) != kMagic) {
      return Fail(ERROR_INVALID_HANDLE);
    }
    manual_ = state_->manual != 0;
    existed = !alone;
    // The generation is read before the opener can wait: a set that comes before the watcher
    // runs still wakes it.
    const uint32_t seen = __atomic_load_n(&state_->generation, __ATOMIC_SEQ_CST);
    watcher_ = std::thread([this, seen] { Watch(seen); });
    return true;
  }

  // An auto-reset event is taken from the shared state by the process whose wait sees it first;
  // that process keeps it (claimed) until one of its waits acquires it.
  bool IsSignaled() const override {
    if (manual_) return __atomic_load_n(&state_->signaled, __ATOMIC_SEQ_CST) != 0;
    if (claimed_) return true;
    uint32_t expected = 1;
    claimed_ = __atomic_compare_exchange_n(&state_->signaled, &expected, 0u, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return claimed_;
  }
  void Acquire() override { claimed_ = false; }

  void Set(bool value) override {
    {
      std::lock_guard<std::mutex> guard(WaitLock());
      __atomic_store_n(&state_->signaled, value ? 1u : 0u, __ATOMIC_SEQ_CST);
      if (!value) claimed_ = false;
    }
    if (!value) return;
    __atomic_add_fetch(&state_->generation, 1, __ATOMIC_SEQ_CST);
    WakeAll(&state_->generation);
    NotifyWaiters(*this);
  }

 private:
  bool Fail(DWORD error) {
    SetLastError(error);
    return false;
  }

  // Sleeps while the generation is `seen`; each time it moved, the waiters look again. The stop
  // is read after the generation: a generation that holds the closer's move comes with the stop.
  void Watch(uint32_t seen) {
    for (;;) {
      syscall(SYS_futex, &state_->generation, FUTEX_WAIT, seen, nullptr, nullptr, 0);
      const uint32_t now = __atomic_load_n(&state_->generation, __ATOMIC_SEQ_CST);
      if (stop_) return;
      if (now == seen) continue;
      seen = now;
      NotifyWaiters(*this);
    }
  }

  int fd_ = -1;
  SharedState* state_ = nullptr;
  bool manual_ = true;
  mutable bool claimed_ = false;  // guarded by WaitLock
  std::atomic<bool> stop_{false};
  std::thread watcher_;
};

struct OpenEvents {
  std::mutex lock;
  std::map<std::wstring, std::weak_ptr<NamedEvent>> byName;
};

OpenEvents& Events() {
  static OpenEvents* events = new OpenEvents;
  return *events;
}

HANDLE OpenShared(const std::wstring& name, bool create, bool manual, bool initial, bool& existed) {
  OpenEvents& events = Events();
  std::lock_guard<std::mutex> guard(events.lock);
  auto& slot = events.byName[name];
  if (auto open = slot.lock()) {
    existed = true;
    return RegisterHandle(open);
  }
  auto event = std::make_shared<NamedEvent>();
  if (!event->Open(NameFile("event", name), create, manual, initial, existed)) return nullptr;
  slot = event;
  return RegisterHandle(event);
}

}  // namespace

std::wstring ObjectName(LPCWSTR name) {
  std::wstring n(name);
  for (const wchar_t* prefix : {L"Global\\", L"Local\\"}) {
    std::wstring p(prefix);
    if (n.compare(0, p.size(), p) == 0) return n.substr(p.size());
  }
  return n;
}

// Anything but letters, digits, '-', '_' and '.' is escaped.
std::string NameFile(const char* kind, const std::wstring& name) {
  std::string out = RuntimeFolder() + kind + "-";
  for (unsigned char c : WideToUtf8(name)) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

HANDLE CreateNamedEvent(const std::wstring& name, bool manual, bool initial, bool& existed) {
  existed = false;
  return OpenShared(name, true, manual, initial, existed);
}

HANDLE OpenNamedEvent(const std::wstring& name) {
  bool existed = false;
  return OpenShared(name, false, false, false, existed);
}

}  // namespace Platform
