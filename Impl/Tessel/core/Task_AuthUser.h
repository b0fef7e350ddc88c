// The authentication of a password login, run on an engine worker so that the login thread and
// the user-interface thread never wait for the directory servers.
#pragma once

#include <boost/function.hpp>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/net/engine/SimpleTask.h"

class Task_AuthUser : public Netlib::SimpleTask {
 public:
  // The exchange with the directory servers (the core's AuthUser); it hands the user record on.
  typedef boost::function<BOOL(const LoginCredential&)> AuthFunction;
  // Ends the login as refused (the core posts the failed user record to itself).
  typedef boost::function<void()> RefuseFunction;

  Task_AuthUser(HWND resultWindow, const LoginCredential& credential, AuthFunction auth,
                RefuseFunction refuse);

  // Message posted to the result window when the task is done, wParam the result.
  static const UINT kMsgTaskComplete = 2025;

  void DoComplete() override { Run(); }
  void Run();

 private:
  HWND window_;
  LoginCredential credential_;
  AuthFunction auth_;
  RefuseFunction refuse_;
};
