// The root of every task of the engine: socket operations and background jobs alike.
#pragma once

#include "Platform/kernel/WinTypes.h"
#include "Platform/winsock/Overlapped.h"
#include "Platform/winsock/WinsockTypes.h"

namespace Netlib {

class TaskBase;

// What a task hands to the completion port. The worker gets the OVERLAPPED back and reaches the
// fields behind it, so they stay in this order, and the completion path allocates nothing.
struct CompletionRecord {
  OVERLAPPED overlapped;
  int error;
  DWORD bytes;
  TaskBase* task;
};

class TaskBase {
 public:
  TaskBase();
  virtual ~TaskBase() = default;
  virtual LONG AddRef() = 0;
  virtual LONG Release() = 0;
  virtual int GetError() { return 0; }
  virtual void SetError(int) {}
  virtual void Cancel() = 0;
  virtual bool IsCancelled() = 0;
  virtual void DoExecute() {}
  virtual void DoComplete() {}

  // Starts the task now (delay below 1) or on the delay-th tick of the timer thread. Each start
  // that is not refused holds one reference until its completion.
  void Execute(int delaySeconds = 0);
  // Ends one execution: DoComplete unless cancelled (whatever it throws is dropped), then the
  // execution's reference goes.
  void Complete();
  // Cancels the task and drops its delayed runs at once rather than on the timer's next pass, so
  // that it (and what it holds) goes as soon as nothing else holds it. The caller holds a
  // reference.
  void CancelNow();

  const LONG id;
};

// Base of the socket tasks: the socket and the record its overlapped operation travels in.
class NetTask : public TaskBase {
 public:
  int GetError() override { return record.error; }
  void SetError(int error) override { record.error = error; }

  SOCKET socket = INVALID_SOCKET;
  CompletionRecord record{};
};

}  // namespace Netlib
