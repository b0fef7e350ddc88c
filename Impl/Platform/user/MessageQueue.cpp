#include "Platform/user/MessageQueue.h"

#include <algorithm>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Display.h"
#include "Platform/user/Endpoints.h"
#include "Platform/user/InputState.h"
#include "Platform/user/LastInput.h"
#include "Platform/user/Messages.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"

using Platform::user::ThreadQueue;

namespace Platform {
namespace user {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Called with the queue's lock held; takes the table's lock (always in this order).
bool MatchesWindow(HWND filter, HWND target) {
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return target == nullptr;
  if (target == filter) return true;
  std::lock_guard<std::mutex> guard(TableLock());
  for (Window* w = FindLocked(target); w && w->parent; w = FindLocked(w->parent)) {
    if (w->parent == filter) return true;
  }
  return false;
}

bool MatchesRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

// Takes the first queued item that fits the filter, in the order sent, posted, quit, timers.
// Sent messages are handled here and the search starts again. `nextDueMs` tells the earliest
// timer that fits but is not due yet (0 when none).
bool TakeQueued(ThreadQueue& q, std::unique_lock<std::mutex>& lock, LPMSG msg, HWND filter, UINT filterMin,
                UINT filterMax, bool remove, uint64_t* nextDueMs) {
  for (;;) {
    if (!q.inbox.empty()) {
      std::shared_ptr<SentMessage> sent = q.inbox.front();
      q.inbox.pop_front();
      lock.unlock();
      HandleSent(sent);
      lock.lock();
      continue;
    }
    break;
  }
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!MatchesRange(it->message, filterMin, filterMax) || !MatchesWindow(filter, it->hwnd)) continue;
    *msg = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  if (q.quit) {
    *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) q.quit = false;
    return true;
  }
  *nextDueMs = 0;
  if (!MatchesRange(WM_TIMER, filterMin, filterMax)) return false;
  const uint64_t now = GetClock().NowMs();
  Timer* due = nullptr;
  for (Timer& timer : q.timers) {
    if (!MatchesWindow(filter, timer.window)) continue;
    if (timer.dueMs > now) {
      if (*nextDueMs == 0 || timer.dueMs < *nextDueMs) *nextDueMs = timer.dueMs;
    } else if (!due || timer.dueMs < due->dueMs) {
      due = &timer;
    }
  }
  if (!due) return false;
  *msg = MakeMsg(due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
  if (remove) due->dueMs = now + due->intervalMs;
  return true;
}

// The body of GetMessageW and PeekMessageW.
bool FetchMessage(LPMSG msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags, bool wait) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  std::unique_lock<std::mutex> lock(q->mutex);
  for (;;) {
    uint64_t nextDue = 0;
    if (TakeQueued(*q, lock, msg, filter, filterMin, filterMax, remove, &nextDue)) return true;
    if (!wait) return false;
    const uint64_t seen = q->changes;
    DWORD timeout = INFINITE;
    if (nextDue) {
      const uint64_t now = GetClock().NowMs();
      timeout = nextDue > now ? static_cast<DWORD>(nextDue - now) : 0;
    }
    q->wait->Wait(lock, timeout, [&] {
      return q->changes != seen || (nextDue && GetClock().NowMs() >= nextDue);
    });
  }
}

bool CheckFilter(HWND filter) {
  if (!filter || filter == kThreadMessagesOnly) return true;
  if (OwnerThread(filter) == GetCurrentThreadId()) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

bool IsTopLevelLocked(const Window& w) { return !w.remote && !w.parent && !w.destroying; }

BOOL Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<std::pair<HWND, std::shared_ptr<ThreadQueue>>> targets;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    for (auto& entry : WindowsLocked()) {
      if (IsTopLevelLocked(*entry.second)) targets.emplace_back(entry.second->handle, entry.second->queue);
    }
  }
  for (auto& target : targets) target.second->Post(MakeMsg(target.first, message, wParam, lParam));
  return TRUE;
}

// A registered timer of the calling thread with this procedure (a WM_TIMER whose lParam names no
// such timer is not trusted to carry a callable address).
bool IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q->mutex);
  return std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) {
    return t.window == window && t.id == id && t.proc == proc;
  });
}

}  // namespace

bool PostMessageFrom(const MessageOrigin& origin, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->remote) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    queue = w->queue;
  }
  // Carried like a sent message nobody waits for, so its handler can tell where it came from.
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->origin = origin;
  if (!queue->Deliver(sent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

namespace {

// Another program's X window has no procedure or queue of ours to take a message; its title is
// answered for it, as its own window system would.
bool SendToForeign(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_GETTEXT) {
    *result = GetWindowTextW(window, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
  } else if (message == WM_GETTEXTLENGTH) {
    *result = GetWindowTextLengthW(window);
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

}  // namespace

bool SendMessageFrom(const MessageOrigin& origin, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     UINT flags, DWORD timeoutMs, LRESULT* result) {
  *result = 0;
  std::shared_ptr<ThreadQueue> queue;
  DWORD threadId = 0;
  std::string remote;
  bool foreign = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    foreign = w->foreign != 0;
    if (w->remote) remote = w->endpoint;
    queue = w->queue;
    threadId = w->threadId;
  }
  if (foreign) return SendToForeign(window, message, wParam, lParam, result);
  if (!remote.empty()) return RemoteSend(remote, window, message, wParam, lParam, flags, timeoutMs, result);
  if (threadId == GetCurrentThreadId()) {
    *result = CallWindowLocally(window, message, wParam, lParam);
    return true;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->origin = origin;
  sent->replyTo = CurrentQueue();
  if (!queue->Deliver(sent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (!WaitForReply(sent, timeoutMs, (flags & SMTO_BLOCK) != 0)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  if (!sent->handled) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *result = sent->result;
  return true;
}

bool RunOnWindowThread(HWND window, std::function<void()> task, DWORD timeoutMs) {
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->remote) return false;
    queue = w->queue;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->task = std::move(task);
  sent->origin = LocalOrigin();
  sent->replyTo = CurrentQueue();
  if (!queue->Deliver(sent)) return false;
  return WaitForReply(sent, timeoutMs, true) && sent->handled;
}

}  // namespace user
}  // namespace Platform

using namespace Platform::user;

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Its data lives in the sender's memory only while a send lasts.
  if (message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (!window) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
  if (window == HWND_BROADCAST) return Broadcast(message, wParam, lParam);
  std::shared_ptr<ThreadQueue> queue;
  std::string remote;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    // Another program's X window has no procedure or queue of ours to take a message.
    if (!w || w->foreign) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->remote) remote = w->endpoint;
    queue = w->queue;
  }
  if (!remote.empty()) return RemotePost(remote, message, wParam, lParam) ? TRUE : FALSE;
  if (!queue->Post(MakeMsg(window, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue =
      threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOf(threadId);
  if (!queue || !queue->Post(MakeMsg(nullptr, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  SendMessageFrom(LocalOrigin(), window, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
  return result;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            PDWORD_PTR result) {
  LRESULT value = 0;
  const bool handled = SendMessageFrom(LocalOrigin(), window, message, wParam, lParam, flags, timeoutMs, &value);
  if (result) *result = static_cast<DWORD_PTR>(value);
  return handled ? TRUE : FALSE;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!CheckFilter(window)) return -1;
  FetchMessage(msg, window, filterMin, filterMax, PM_REMOVE, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!CheckFilter(window)) return FALSE;
  return FetchMessage(msg, window, filterMin, filterMax, removeFlags, false) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  MSG msg;
  FetchMessage(&msg, nullptr, 0, 0, PM_NOREMOVE, true);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (msg->lParam & kDisplayKeyFlag) return FALSE;
  // Without a keyboard layout only the keys whose character is their key code translate;
  // a display backend delivers the characters of real key presses itself.
  const WPARAM key = msg->wParam;
  wchar_t ch = 0;
  if (key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE || key == VK_SPACE ||
      (key >= '0' && key <= '9')) {
    ch = static_cast<wchar_t>(key);
  } else if (key >= 'A' && key <= 'Z') {
    ch = static_cast<wchar_t>(key - 'A' + 'a');
  }
  if (!ch) return FALSE;
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q->mutex);
  const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  q->posted.push_front(MakeMsg(msg->hwnd, charMessage, static_cast<WPARAM>(ch), msg->lParam));
  ++q->changes;
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (IsTimerProc(msg->hwnd, msg->wParam, proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd || !IsOwnWindow(msg->hwnd)) return 0;
  Platform::NoteInputMessage(msg->message);
  Platform::NoteInputState(*msg);
  return CallWindowLocally(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q->mutex);
  q->quit = true;
  q->quitCode = exitCode;
  ++q->changes;
  q->wait->Wake();
}
