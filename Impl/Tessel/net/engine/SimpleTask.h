// Tasks without a socket that carry one callback.
#pragma once

#include <boost/function.hpp>

#include "Tessel/net/engine/TaskBase.h"

namespace Netlib {

// Runs its callback on an engine worker: DoExecute posts the task to the completion port.
class SimpleTask : public TaskBase {
 public:
  SimpleTask() = default;
  explicit SimpleTask(boost::function<void()> callback) : callback_(std::move(callback)) {}
  void SetCallback(boost::function<void()> callback) { callback_ = std::move(callback); }
  int GetError() override { return record_.error; }
  void SetError(int error) override { record_.error = error; }
  void DoExecute() override;
  void DoComplete() override;

 private:
  boost::function<void()> callback_;
  CompletionRecord record_{};
};

// Runs its callback on the thread that starts it: at once on the caller's thread, or on the
// timer thread when it was started with a delay.
class SyncTask : public SimpleTask {
 public:
  using SimpleTask::SimpleTask;
  void DoExecute() override { Complete(); }
};

}  // namespace Netlib
