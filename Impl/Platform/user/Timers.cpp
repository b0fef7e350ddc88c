#include <algorithm>
#include <atomic>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

namespace {

// Identifiers of timers without a window are the system's to choose, unique in the process.
std::atomic<UINT_PTR> g_nextThreadTimer{1};

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window && !IsOwnWindow(window)) return 0;
  const UINT interval = std::min(std::max(elapseMs, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q->mutex);
  auto existing = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; });
  if (!window && existing == q->timers.end()) id = g_nextThreadTimer++;
  const Timer timer{window, id, interval, proc, Platform::GetClock().NowMs() + interval};
  if (existing != q->timers.end()) {
    *existing = timer;
  } else {
    q->timers.push_back(timer);
  }
  ++q->changes;
  q->wait->Wake();
  // The result only has to be non-zero for a window's timer, whose identifier may be 0.
  return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q->mutex);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == q->timers.end()) {
    SetLastError(ERROR_TIMER_NOT_FOUND);
    return FALSE;
  }
  q->timers.erase(it);
  return TRUE;
}
