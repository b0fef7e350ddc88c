// The command task: on an engine worker, turns the pending command into a URL-command event for the
// core's window, where it is carried out (or, for another user, leads to that user's login).
#pragma once

#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"

class CTask_CommandLine : public Netlib::SimpleTask {
 public:
  // The argument is unused; every starter passes 0.
  explicit CTask_CommandLine(int) {}

  void DoComplete() override;

  // Runs the task once on an engine worker.
  static void Start();
};

typedef Netlib::TaskImpl<CTask_CommandLine, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    CommandLineTask;
