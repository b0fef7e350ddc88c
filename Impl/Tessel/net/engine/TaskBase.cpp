#include "Tessel/net/engine/TaskBase.h"

#include "Tessel/net/engine/TaskEngine.h"

namespace Netlib {

TaskBase::TaskBase() : id(TaskEngine::Instance().NextId()) {}

void TaskBase::Execute(int delaySeconds) {
  SetError(0);
  if (IsCancelled()) {
    // A task that no execution holds yet is released here instead of never.
    AddRef();
    Release();
    return;
  }
  AddRef();
  if (delaySeconds < 1) {
    DoExecute();
    return;
  }
  TaskEngine::Instance().AddDelayed(this, delaySeconds);
}

void TaskBase::Complete() {
  try {
    if (!IsCancelled()) DoComplete();
  } catch (...) {
  }
  Release();
}

void TaskBase::CancelNow() {
  Cancel();
  TaskEngine::Instance().DropDelayedRuns(this);
}

}  // namespace Netlib
