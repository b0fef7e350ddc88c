#include "Tessel/net/engine/SimpleTask.h"

#include "Tessel/net/engine/TaskEngine.h"

namespace Netlib {

void SimpleTask::DoExecute() {
  // Without a port to run on, the execution ends here instead of holding its reference for ever.
  if (!TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void SimpleTask::DoComplete() {
  if (callback_) callback_();
}

}  // namespace Netlib
