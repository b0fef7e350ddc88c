// How the display thread's queue waits: in GLib's main loop, so the windows keep drawing and
// taking input while the program waits for work. Work added from any thread writes an eventfd
// the loop watches; a wait with a time-out adds a GLib timer.
#include <glib-unix.h>
#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/user/Display.h"
#include "Platform/user/DisplayWait.h"

namespace Platform {
namespace user {
namespace {

std::atomic<int> g_waiting{0};

std::mutex g_checksLock;
std::vector<void (*)()>& IdleChecks() {
  static auto* checks = new std::vector<void (*)()>;
  return *checks;
}

void RunIdleChecks() {
  std::vector<void (*)()> checks;
  {
    std::lock_guard<std::mutex> guard(g_checksLock);
    checks = IdleChecks();
  }
  for (void (*check)() : checks) check();
}

// A manual clock moves without GLib knowing: timed waits then look at it again in short slices.
const DWORD kManualClockSliceMs = 5;

gboolean Drain(gint fd, GIOCondition, gpointer) {
  uint64_t count = 0;
  while (read(fd, &count, sizeof count) == sizeof count) {
  }
  return G_SOURCE_CONTINUE;
}

gboolean TimeUp(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

class GlibQueueWait : public QueueWait {
 public:
  GlibQueueWait() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), watch_(g_unix_fd_add(fd_, G_IO_IN, &Drain, nullptr)) {}
  ~GlibQueueWait() override {
    g_source_remove(watch_);
    close(fd_);
  }

  void Wait(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, const std::function<bool()>& ready) override {
    if (ready()) return;
    lock.unlock();
    RunIdleChecks();
    bool fired = false;
    guint timer = 0;
    if (timeoutMs != INFINITE) {
      const bool manual = dynamic_cast<const SystemClock*>(&GetClock()) == nullptr;
      timer = g_timeout_add_full(G_PRIORITY_HIGH, manual ? std::min(timeoutMs, kManualClockSliceMs) : timeoutMs, &TimeUp,
                                 &fired, nullptr);
    }
    ++g_waiting;
    g_main_context_iteration(nullptr, TRUE);
    --g_waiting;
    if (timer && !fired) g_source_remove(timer);
    lock.lock();
  }

  void Wake() override {
    const uint64_t one = 1;
    ssize_t written = write(fd_, &one, sizeof one);
    (void)written;  // a full counter already wakes the loop
  }

 private:
  int fd_;
  guint watch_;
};

}  // namespace

std::unique_ptr<QueueWait> MakeDisplayQueueWait() { return std::make_unique<GlibQueueWait>(); }

}  // namespace user

bool DisplayIsWaiting() { return user::g_waiting.load() > 0; }

void AddDisplayIdleCheck(void (*check)()) {
  std::lock_guard<std::mutex> guard(user::g_checksLock);
  std::vector<void (*)()>& checks = user::IdleChecks();
  if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

}  // namespace Platform
