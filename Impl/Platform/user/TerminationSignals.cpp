#include "Platform/user/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "Platform/user/MessageQueue.h"

namespace Platform {
namespace {

// Lives until the process ends: the waiting thread may still read it while static objects are
// destroyed.
struct SignalTarget {
  std::mutex lock;
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  int received = 0;
};

SignalTarget& Target() {
  static SignalTarget* target = new SignalTarget;
  return *target;
}

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

void PostIfAsked(SignalTarget& target) {
  if (target.received == 1 && target.window) PostMessageW(target.window, target.message, target.wParam, 0);
}

void WaitForSignals() {
  const sigset_t set = TerminationSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    SignalTarget& target = Target();
    std::lock_guard<std::mutex> hold(target.lock);
    // The program was asked already and is still ending: the user wants it gone now.
    if (++target.received > 1) _exit(1);
    PostIfAsked(target);
  }
}

}  // namespace

void BlockTerminationSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WaitForSignals).detach();
  });
}

void PostOnTerminationSignal(HWND window, UINT message, WPARAM wParam) {
  SignalTarget& target = Target();
  std::lock_guard<std::mutex> hold(target.lock);
  target.window = window;
  target.message = message;
  target.wParam = wParam;
  PostIfAsked(target);
}

}  // namespace Platform
