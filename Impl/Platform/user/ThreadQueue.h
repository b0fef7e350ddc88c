// Inside the window system: a thread's message queue, messages sent between threads, and timers.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/user/MessageQueue.h"
#include "Platform/user/QueueWait.h"

namespace Platform {
namespace user {

class ThreadQueue;

// A message sent to a window of another thread (or from another process); the sender waits for
// `done`. Shared, so a sender that gave up and a late receiver both stay safe.
struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  MessageOrigin origin{};
  std::shared_ptr<ThreadQueue> replyTo;  // woken when done
  LRESULT result = 0;
  bool handled = false;  // false when the window or its thread was gone
  std::atomic<bool> done{false};
  // When set, what the window's thread runs in place of the window procedure.
  std::function<void()> task;

  void Complete(LRESULT value, bool wasHandled);
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT intervalMs;
  TIMERPROC proc;
  uint64_t dueMs;
};

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD threadId);

  const DWORD threadId;
  std::mutex mutex;
  // Guarded by `mutex`.
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> inbox;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  uint64_t changes = 0;  // counts additions, so a filtered wait notices new work
  std::unique_ptr<QueueWait> wait;
  // Touched by the owner thread only.
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;

  // Both false once the thread has ended.
  bool Post(const MSG& msg);
  bool Deliver(const std::shared_ptr<SentMessage>& sent);
  void Wake();
  // The thread ends: what was sent to it completes unhandled.
  void Shutdown();
};

// The calling thread's queue (made on first use).
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId);

// On the window's thread: calls the window procedure of a live window of the calling thread.
LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same, for messages that start on this thread (direct sends, dispatched messages).
LRESULT CallWindowLocally(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageTimeoutW on behalf of `origin`; false with the last error set when not handled.
bool SendMessageFrom(const MessageOrigin& origin, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     UINT flags, DWORD timeoutMs, LRESULT* result);
// PostMessageW on behalf of `origin` (a post from another process): handled like a sent message
// nobody waits for, so CurrentMessageOrigin() tells its origin.
bool PostMessageFrom(const MessageOrigin& origin, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs `task` on the window's thread as a message sent there would run, waiting up to timeoutMs;
// false when the window or its thread is gone or the time ran out (the task may then run later).
bool RunOnWindowThread(HWND window, std::function<void()> task, DWORD timeoutMs);
// Runs a message sent from elsewhere on the calling thread, with its origin in force.
void HandleSent(const std::shared_ptr<SentMessage>& sent);
// Waits until `sent` is done or `timeoutMs` passed; unless `block`, handles meanwhile what is
// sent to the calling thread. True when done.
bool WaitForReply(const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs, bool block);
// The origin of messages that start on this process's own threads.
MessageOrigin LocalOrigin();

// Drops what the queue holds for a destroyed window: posted messages, timers, focus and capture.
void ForgetWindow(ThreadQueue& queue, HWND window);

}  // namespace user
}  // namespace Platform
