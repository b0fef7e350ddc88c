#include "Platform/user/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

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

// The handler's end and the waiting thread's end of one pipe.
int wake[2] = {-1, -1};

void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(wake[1], &number, 1) < 0) {
    // Nothing to do inside a handler.
  }
  errno = saved;
}

void WaitForSignals() {
  // The one thread of ours that takes the signals.
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  for (;;) {
    unsigned char number = 0;
    if (read(wake[0], &number, 1) != 1) continue;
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
    if (pipe2(wake, O_CLOEXEC) != 0) return;
    // A handler must never wait: with the pipe full a signal is already there to act on.
    fcntl(wake[1], F_SETFL, O_NONBLOCK);
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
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
