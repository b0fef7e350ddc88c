#include "Platform/user/ThreadQueue.h"

#include <unistd.h>

#include <map>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace user {
namespace {

std::mutex& RegistryLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::map<DWORD, std::weak_ptr<ThreadQueue>>& Registry() {
  static auto* registry = new std::map<DWORD, std::weak_ptr<ThreadQueue>>;
  return *registry;
}

// Ends the queue with its thread: senders waiting on it are released, its windows go.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    queue->Shutdown();
    DropThreadWindows(queue->threadId);
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto it = Registry().find(queue->threadId);
    if (it != Registry().end() && it->second.lock() == queue) Registry().erase(it);
  }
};

thread_local QueueHolder t_queue;
thread_local const MessageOrigin* t_origin = nullptr;

// Makes `origin` the one CurrentMessageOrigin() tells while a handler runs.
class OriginScope {
 public:
  explicit OriginScope(const MessageOrigin* origin) : saved_(t_origin) { t_origin = origin; }
  ~OriginScope() { t_origin = saved_; }

 private:
  const MessageOrigin* saved_;
};

}  // namespace

void SentMessage::Complete(LRESULT value, bool wasHandled) {
  result = value;
  handled = wasHandled;
  done = true;
  if (replyTo) replyTo->Wake();
}

ThreadQueue::ThreadQueue(DWORD id) : threadId(id), wait(std::make_unique<ConditionQueueWait>()) {}

bool ThreadQueue::Post(const MSG& msg) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!alive) return false;
  posted.push_back(msg);
  ++changes;
  wait->Wake();
  return true;
}

bool ThreadQueue::Deliver(const std::shared_ptr<SentMessage>& sent) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!alive) return false;
  inbox.push_back(sent);
  ++changes;
  wait->Wake();
  return true;
}

void ThreadQueue::Wake() {
  std::lock_guard<std::mutex> guard(mutex);
  wait->Wake();
}

void ThreadQueue::Shutdown() {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> guard(mutex);
    alive = false;
    pending.swap(inbox);
    posted.clear();
    timers.clear();
  }
  for (auto& sent : pending) sent->Complete(0, false);
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
    std::lock_guard<std::mutex> guard(RegistryLock());
    Registry()[t_queue.queue->threadId] = t_queue.queue;
  }
  return t_queue.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  auto it = Registry().find(threadId);
  return it == Registry().end() ? nullptr : it->second.lock();
}

MessageOrigin LocalOrigin() {
  return MessageOrigin{FALSE, static_cast<DWORD>(getpid()), static_cast<DWORD>(geteuid())};
}

LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* found = FindLocked(window);
    if (!found || found->remote || found->threadId != GetCurrentThreadId()) return 0;
    proc = found->proc;
  }
  return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT CallWindowLocally(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const MessageOrigin local = LocalOrigin();
  OriginScope scope(&local);
  return CallWindow(window, message, wParam, lParam);
}

void HandleSent(const std::shared_ptr<SentMessage>& sent) {
  // The sender is released even when the handler throws.
  struct Completion {
    const std::shared_ptr<SentMessage>& sent;
    LRESULT result = 0;
    bool handled = false;
    ~Completion() { sent->Complete(result, handled); }
  } completion{sent};
  if (OwnerThread(sent->window) != GetCurrentThreadId()) return;
  if (sent->task) {
    sent->task();
    completion.handled = true;
    return;
  }
  OriginScope scope(&sent->origin);
  completion.result = CallWindow(sent->window, sent->message, sent->wParam, sent->lParam);
  completion.handled = true;
}

bool WaitForReply(const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs, bool block) {
  std::shared_ptr<ThreadQueue> me = CurrentQueue();
  const Clock& clock = GetClock();
  const uint64_t start = clock.NowMs();
  std::unique_lock<std::mutex> lock(me->mutex);
  for (;;) {
    if (sent->done) return true;
    if (!block && !me->inbox.empty()) {
      std::shared_ptr<SentMessage> incoming = me->inbox.front();
      me->inbox.pop_front();
      lock.unlock();
      HandleSent(incoming);
      lock.lock();
      continue;
    }
    DWORD remaining = INFINITE;
    if (timeoutMs != INFINITE) {
      const uint64_t elapsed = clock.NowMs() - start;
      if (elapsed >= timeoutMs) return false;
      remaining = static_cast<DWORD>(timeoutMs - elapsed);
    }
    me->wait->Wait(lock, remaining, [&] { return sent->done.load() || (!block && !me->inbox.empty()); });
  }
}

void ForgetWindow(ThreadQueue& queue, HWND window) {
  std::lock_guard<std::mutex> guard(queue.mutex);
  for (auto it = queue.posted.begin(); it != queue.posted.end();) {
    it = it->hwnd == window ? queue.posted.erase(it) : it + 1;
  }
  for (auto it = queue.timers.begin(); it != queue.timers.end();) {
    it = it->window == window ? queue.timers.erase(it) : it + 1;
  }
  for (HWND* held : {&queue.focus, &queue.capture, &queue.active}) {
    if (*held == window) *held = nullptr;
  }
}

}  // namespace user

MessageOrigin CurrentMessageOrigin() {
  static const MessageOrigin local = user::LocalOrigin();
  return user::t_origin ? *user::t_origin : local;
}

}  // namespace Platform
