#include "Platform/user/MessageLoop.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "Platform/kernel/Threads.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"

namespace {

std::mutex g_loopsLock;
std::map<DWORD, WTL::CMessageLoop*> g_loops;

template <class T>
BOOL AddOnce(std::vector<T*>& list, T* item) {
  if (!item || std::find(list.begin(), list.end(), item) != list.end()) return FALSE;
  list.push_back(item);
  return TRUE;
}

template <class T>
BOOL RemoveItem(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}

// Filters of the thread's registered loop, then translation and dispatch.
void Deliver(MSG* msg) {
  WTL::CMessageLoop* loop = WTL::CAppModule().GetMessageLoop();
  if (loop && loop->PreTranslateMessage(msg)) return;
  TranslateMessage(msg);
  DispatchMessageW(msg);
}

}  // namespace

namespace WTL {

BOOL CMessageLoop::AddMessageFilter(CMessageFilter* filter) { return AddOnce(filters_, filter); }
BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) { return RemoveItem(filters_, filter); }
BOOL CMessageLoop::AddIdleHandler(CIdleHandler* handler) { return AddOnce(idleHandlers_, handler); }
BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) { return RemoveItem(idleHandlers_, handler); }

BOOL CMessageLoop::PreTranslateMessage(MSG* msg) {
  // A filter may remove itself or others while it runs.
  const std::vector<CMessageFilter*> filters(filters_.rbegin(), filters_.rend());
  for (CMessageFilter* filter : filters) {
    if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) continue;
    if (filter->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

BOOL CMessageLoop::OnIdle(int) {
  BOOL more = FALSE;
  const std::vector<CIdleHandler*> handlers(idleHandlers_);
  for (CIdleHandler* handler : handlers) {
    if (std::find(idleHandlers_.begin(), idleHandlers_.end(), handler) == idleHandlers_.end()) continue;
    if (handler->OnIdle()) more = TRUE;
  }
  return more;
}

BOOL CMessageLoop::IsIdleMessage(const MSG* msg) {
  switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_PAINT:
    case WM_TIMER:
    case 0x0118:  // the system's caret blink timer
      return FALSE;
  }
  return TRUE;
}

int CMessageLoop::Run() {
  bool idle = true;
  int idleCount = 0;
  MSG msg{};
  for (;;) {
    while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) continue;
    if (!got) break;
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (IsIdleMessage(&msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  return static_cast<int>(msg.wParam);
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* loop) {
  std::lock_guard<std::mutex> guard(g_loopsLock);
  return loop && g_loops.emplace(GetCurrentThreadId(), loop).second ? TRUE : FALSE;
}

BOOL CAppModule::RemoveMessageLoop() {
  std::lock_guard<std::mutex> guard(g_loopsLock);
  return g_loops.erase(GetCurrentThreadId()) ? TRUE : FALSE;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) const {
  std::lock_guard<std::mutex> guard(g_loopsLock);
  auto it = g_loops.find(threadId ? threadId : GetCurrentThreadId());
  return it == g_loops.end() ? nullptr : it->second;
}

}  // namespace WTL

namespace Platform {

BOOL RunModalLoop(const std::function<bool()>& ended) {
  MSG msg{};
  while (!ended()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) continue;
    if (!got) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return FALSE;
    }
    Deliver(&msg);
  }
  return TRUE;
}

}  // namespace Platform
