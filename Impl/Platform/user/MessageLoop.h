// The window library's message loop: message filters (accelerators, dialog keys) see each message
// before it is dispatched, idle handlers run while the queue is empty, and a thread registers its
// loop so that windows created on it can add their filter and idle handler. Modal loops nest
// inside a running loop and still pass messages through the thread's filters.
#pragma once

#include <functional>
#include <vector>

#include "Platform/user/UserTypes.h"

namespace WTL {

class CMessageFilter {
 public:
  virtual ~CMessageFilter() = default;
  // TRUE when the message was consumed and must not be dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg) = 0;
};

class CIdleHandler {
 public:
  virtual ~CIdleHandler() = default;
  // TRUE asks for more idle time before the loop waits again.
  virtual BOOL OnIdle() = 0;
};

class CMessageLoop {
 public:
  virtual ~CMessageLoop() = default;
  BOOL AddMessageFilter(CMessageFilter* filter);
  BOOL RemoveMessageFilter(CMessageFilter* filter);
  BOOL AddIdleHandler(CIdleHandler* handler);
  BOOL RemoveIdleHandler(CIdleHandler* handler);
  // Runs until WM_QUIT; returns its wParam. A GetMessageW error is ignored.
  int Run();
  // The filters added last see the message first.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Runs every idle handler; TRUE when one wants more idle time.
  virtual BOOL OnIdle(int idleCount);
  // Messages after which the loop offers idle time again (not the frequent timer and paint ones).
  static BOOL IsIdleMessage(const MSG* msg);

 private:
  std::vector<CMessageFilter*> filters_;
  std::vector<CIdleHandler*> idleHandlers_;
};

// The process's registry of message loops, one per thread.
class CAppModule {
 public:
  BOOL AddMessageLoop(CMessageLoop* loop);  // for the calling thread; FALSE when it has one
  BOOL RemoveMessageLoop();
  // The loop of the thread (0: the calling thread), or null.
  CMessageLoop* GetMessageLoop(DWORD threadId = 0) const;
};

}  // namespace WTL

namespace Platform {

// Takes, filters and dispatches the calling thread's messages until `ended()` holds (checked
// before each wait and after each message). A WM_QUIT ends it too and is posted again, so the
// loops around it end as well. TRUE when the condition ended it.
BOOL RunModalLoop(const std::function<bool()>& ended);

}  // namespace Platform
