#include "Platform/winsock/PortQueue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Sync.h"
#include "Platform/winsock/CompletionPort.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {
namespace {

constexpr uint64_t kWakeKey = 0;  // no handle is null
constexpr int kEventsPerPoll = 64;
// How long the poll role may stay free while its last holder runs a job: long enough for a job
// that answers a datagram, short enough that a blocking job delays nobody's traffic much.
constexpr long kGraceNs = 1000000;

// The count of threads running a job of the queue whose completion this thread took last without
// a time-out: this thread is among them until it is back in Take, or ends.
class BusyMark {
 public:
  ~BusyMark() { Leave(); }
  void Join(const std::shared_ptr<std::atomic<int>>& count) {
    count_ = count;
    ++*count_;
  }
  void Leave() {
    if (!count_) return;
    --*count_;
    count_.reset();
  }

 private:
  std::shared_ptr<std::atomic<int>> count_;
};
thread_local BusyMark t_busy;
// The port whose sockets this thread performs for as its poller.
thread_local const PortQueue* t_harvesting = nullptr;

}  // namespace

PortQueue::PortQueue()
    : busy_(std::make_shared<std::atomic<int>>(0)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      grace_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (!Polls()) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kWakeKey;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

PortQueue::~PortQueue() {
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
  if (grace_ >= 0) ::close(grace_);
}

bool PortQueue::Polls() const { return epoll_ >= 0 && wake_ >= 0 && grace_ >= 0; }

void PortQueue::SetHandle(HANDLE port) {
  Wakes wakes;
  std::lock_guard<std::mutex> guard(lock_);
  handle_ = port;
  if (Polls()) wakes.Add(this, Wakes::kWatchTimer);
  EnsurePoller(wakes);  // until a waiter polls, the reactor watches the sockets
}

bool PortQueue::Push(const Completion& completion, bool atOnce) {
  Wakes wakes;
  const std::unique_lock<std::mutex> guard = LockSpinning(lock_);
  if (closed_) return false;
  completions_.push_back(completion);
  // A switch to another thread would only add latency: see the header.
  if ((atOnce || t_harvesting == this) && (polling_ || busy_->load() > 0)) {
    Owe(wakes);
    return true;
  }
  if (completions_.size() > owed_) Signal(wakes);
  return true;
}

void PortQueue::Close() {
  std::vector<std::weak_ptr<SocketObject>> sockets;
  {
    Wakes wakes;
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return;
    closed_ = true;
    completions_.clear();
    owed_ = 0;
    sockets.swap(sockets_);
    Kick(wakes);
  }
  pollers_.notify_all();
  timed_.notify_all();
  if (!Polls()) return;
  UnwatchPort(epoll_);
  UnwatchPort(grace_);
  for (const auto& weak : sockets) {
    if (auto socket = weak.lock()) MoveWatch(*socket, epoll_, -1);
  }
}

DWORD PortQueue::Take(Completion* out, DWORD timeoutMs) {
  Wakes wakes;  // declared first: delivered once the lock is let go
  std::unique_lock<std::mutex> lock = LockSpinning(lock_);
  t_busy.Leave();  // back from the job taken last, if any
  if (timeoutMs != INFINITE) return TakeTimed(lock, wakes, out, timeoutMs);
  for (;;) {
    if (closed_) return ERROR_ABANDONED_WAIT_0;
    if (Pop(wakes, out)) {
      t_busy.Join(busy_);
      return 0;
    }
    if (!polling_ && Polls()) {
      Poll(lock);
      continue;
    }
    ++idlePollers_;
    pollers_.wait(lock);
    --idlePollers_;
    if (wokenPollers_) --wokenPollers_;
  }
}

// A waiter with a time-out never polls: epoll_wait knows nothing of the platform's clock.
DWORD PortQueue::TakeTimed(std::unique_lock<std::mutex>& lock, Wakes& wakes, Completion* out, DWORD timeoutMs) {
  ++idleTimed_;
  const bool ready = TimedWait(timed_, lock, timeoutMs, [this] { return Ready(); });
  --idleTimed_;
  if (closed_) return ERROR_ABANDONED_WAIT_0;
  if (!ready || !Pop(wakes, out)) return WAIT_TIMEOUT;
  return 0;
}

bool PortQueue::Pop(Wakes& wakes, Completion* out) {
  if (completions_.empty()) return false;
  *out = completions_.front();
  completions_.pop_front();
  if (owed_ > 0) --owed_;
  ++takes_;
  // Another thread runs this one's job, or a notification went to a thread that left meanwhile.
  if (completions_.size() > static_cast<size_t>(wokenPollers_) + owed_) Signal(wakes);
  if (polling_) return true;
  // More queued work than the busy threads come back for wants the role taken now. What they owe
  // (the rest of a poll's harvest, a job's own sends) waits for them, not for another thread.
  if (completions_.size() <= owed_) {
    WatchWhileBusy(wakes);
  } else {
    EnsurePoller(wakes);
  }
  return true;
}

// Takes the poll role until the port's sockets or the eventfd report something; performs what
// the sockets allow, keeping what that completes for this thread to take after its job.
void PortQueue::Poll(std::unique_lock<std::mutex>& lock) {
  polling_ = true;
  pollerBlocked_ = true;
  lock.unlock();
  epoll_event events[kEventsPerPoll];
  int count;
  do {
    count = epoll_wait(epoll_, events, kEventsPerPoll, -1);
  } while (count < 0 && errno == EINTR);
  const bool woken = DrainWake(events, count);
  lock.lock();
  pollerBlocked_ = false;
  if (woken) kicked_ = false;
  lock.unlock();
  t_harvesting = this;
  Perform(events, count);
  t_harvesting = nullptr;
  lock.lock();
  polling_ = false;
}

// The reactor saw the port ready while no waiter could poll, or the grace time ran out.
void PortQueue::Drain() {
  const bool graceEnded = GraceEnded();
  Wakes wakes;
  std::unique_lock<std::mutex> lock(lock_);
  if (closed_) return;
  if (graceEnded) {
    graceArmed_ = false;
    // Completions were taken meanwhile: whoever is busy comes back to take or poll; look again
    // later. Nothing was: whoever owed the queued ones is held up.
    const bool moving = takes_ != takesAtGrace_;
    if (moving && (!completions_.empty() || !polling_)) {
      ArmGrace(wakes);
      if (!reactorArmed_) return;
    } else if (!completions_.empty()) {
      owed_ = 0;
      Signal(wakes);
    }
  }
  reactorArmed_ = false;
  if (polling_ || !Polls()) return;
  polling_ = true;
  lock.unlock();
  epoll_event events[kEventsPerPoll];
  const int count = epoll_wait(epoll_, events, kEventsPerPoll, 0);
  const bool woken = DrainWake(events, count);
  Perform(events, count);
  lock.lock();
  if (woken) kicked_ = false;
  polling_ = false;
  EnsurePoller(wakes);
}

void PortQueue::Attach(const std::shared_ptr<SocketObject>& socket) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_ || !Polls()) return;
    if (sockets_.size() >= 2 * liveSockets_ + 16) Prune();
    sockets_.push_back(socket);
    ++liveSockets_;
  }
  MoveWatch(*socket, -1, epoll_);
  std::lock_guard<std::mutex> guard(lock_);
  if (closed_) MoveWatch(*socket, epoll_, -1);  // closed meanwhile: its pass over the sockets missed this one
}

// Forgets the sockets closed since; called before the list grows past twice the live ones.
void PortQueue::Prune() {
  sockets_.erase(std::remove_if(sockets_.begin(), sockets_.end(),
                                [](const std::weak_ptr<SocketObject>& weak) { return weak.expired(); }),
                 sockets_.end());
  liveSockets_ = sockets_.size();
}

bool PortQueue::GraceEnded() {
  uint64_t expirations = 0;
  ssize_t got;
  do {
    got = ::read(grace_, &expirations, sizeof expirations);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof expirations);
}

bool PortQueue::DrainWake(const epoll_event* events, int count) {
  for (int i = 0; i < count; ++i) {
    if (events[i].data.u64 != kWakeKey) continue;
    uint64_t value;
    while (::read(wake_, &value, sizeof value) < 0 && errno == EINTR) {
    }
    return true;
  }
  return false;
}

void PortQueue::Perform(const epoll_event* events, int count) {
  for (int i = 0; i < count; ++i) {
    if (events[i].data.u64 == kWakeKey) continue;
    if (SocketPtr socket = FindSocket(static_cast<SOCKET>(events[i].data.u64))) Progress(*socket);
  }
}

// A completion waits with no thread on its way to it.
void PortQueue::Signal(Wakes& wakes) {
  if (idlePollers_ > wokenPollers_) {
    ++wokenPollers_;
    wakes.Add(this, Wakes::kPoller);
  } else if (idleTimed_) {
    wakes.Add(this, Wakes::kTimed);
  } else {
    Kick(wakes);
  }
}

void PortQueue::Kick(Wakes& wakes) {
  if (!pollerBlocked_ || kicked_) return;
  kicked_ = true;
  wakes.Add(this, Wakes::kKick);
}

void PortQueue::EnsurePoller(Wakes& wakes) {
  if (closed_ || polling_ || !Polls()) return;
  if (idlePollers_ > wokenPollers_) {
    ++wokenPollers_;
    wakes.Add(this, Wakes::kPoller);
    return;
  }
  if (reactorArmed_ || !handle_) return;
  reactorArmed_ = true;
  wakes.Add(this, Wakes::kArm);
}

void PortQueue::WatchWhileBusy(Wakes& wakes) {
  if (closed_ || polling_ || reactorArmed_) return;
  ArmGrace(wakes);
}

void PortQueue::Owe(Wakes& wakes) {
  ++owed_;
  ArmGrace(wakes);
}

void PortQueue::ArmGrace(Wakes& wakes) {
  if (graceArmed_ || !Polls() || !handle_) return;
  graceArmed_ = true;
  takesAtGrace_ = takes_;
  wakes.Add(this, Wakes::kGrace);
}

// Notified after the lock is let go, so a woken thread does not block on it at once.
PortQueue::Wakes::~Wakes() {
  if (!queue_) return;
  for (int i = 0; i < pollers_; ++i) queue_->pollers_.notify_one();
  if (what_ & kTimed) queue_->timed_.notify_all();
  if (what_ & kKick) {
    const uint64_t one = 1;
    while (::write(queue_->wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
  if (what_ & kArm) ArmPort(queue_->handle_, queue_->epoll_);
  if (what_ & kWatchTimer) WatchTimer(queue_->handle_, queue_->grace_);
  if (what_ & kGrace) {
    itimerspec once{};
    once.it_value.tv_nsec = kGraceNs;
    timerfd_settime(queue_->grace_, 0, &once, nullptr);
  }
}

void PortQueue::Wakes::Add(PortQueue* queue, What what) {
  queue_ = queue;
  if (what == kPoller) {
    ++pollers_;
  } else {
    what_ |= what;
  }
}

}  // namespace Platform
