// Inside the winsock area: the queue behind a completion port, and the readiness of the sockets
// associated with it. An idle waiter that waits for ever takes the poll role and waits on those
// sockets itself, so a datagram is received and its completion taken by the thread the kernel
// woke, with no hand-off; the other completions its poll brings in wake nobody either, but wait
// for that thread to come back from its job (the timer below hands them on if it is held up).
// While no waiter can poll (all busy, or waiting with a time-out), the reactor thread watches the
// port's readiness and performs the operations instead. A waiter that leaves the role for a job
// with nothing else queued (or only what busy threads owe) wakes nobody to take it over: it is
// most likely back, polling for the answer to that job, before another thread could even run; a
// short timer has the reactor look in case it is not.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Platform/winsock/Overlapped.h"

struct epoll_event;

namespace Platform {

class SocketObject;

struct Completion {
  DWORD bytes;
  ULONG_PTR key;
  LPOVERLAPPED overlapped;
  DWORD error;
};

class PortQueue {
 public:
  PortQueue();
  ~PortQueue();
  PortQueue(const PortQueue&) = delete;
  PortQueue& operator=(const PortQueue&) = delete;

  // The reactor reports the port's readiness under this handle.
  void SetHandle(HANDLE port);
  // False when the port is closed. `atOnce`: the operation finished inside the call that started
  // it; nobody is woken for it while a worker of this port's runs a job (it takes it when it comes
  // back) or polls (the operation is most likely half of an exchange whose answer brings that
  // waiter by). The grace timer bounds the wait either way.
  bool Push(const Completion& completion, bool atOnce = false);
  // Wakes every waiter, drops what is queued, and hands the sockets back to the reactor.
  void Close();
  // The oldest completion within timeoutMs of the platform clock. 0, WAIT_TIMEOUT or
  // ERROR_ABANDONED_WAIT_0.
  DWORD Take(Completion* out, DWORD timeoutMs);
  // The socket's readiness is watched by this port from now on.
  void Attach(const std::shared_ptr<SocketObject>& socket);
  // The reactor saw the port ready: performs what the sockets allow unless a waiter polls.
  void Drain();

 private:
  bool Polls() const;
  bool Ready() const { return closed_ || !completions_.empty(); }
  // What a thread that held the lock does once it let go of it.
  class Wakes {
   public:
    enum What { kPoller = 1, kTimed = 2, kKick = 4, kArm = 8, kGrace = 16, kWatchTimer = 32 };
    Wakes() = default;
    Wakes(const Wakes&) = delete;
    Wakes& operator=(const Wakes&) = delete;
    ~Wakes();
    void Add(PortQueue* queue, What what);

   private:
    PortQueue* queue_ = nullptr;
    int pollers_ = 0;
    int what_ = 0;
  };

  DWORD TakeTimed(std::unique_lock<std::mutex>& lock, Wakes& wakes, Completion* out, DWORD timeoutMs);
  bool Pop(Wakes& wakes, Completion* out);
  void Poll(std::unique_lock<std::mutex>& lock);
  // Whether the grace timer expired since it was last read (and reads it).
  bool GraceEnded();
  // Whether the events hold the eventfd's, which is then read.
  bool DrainWake(const epoll_event* events, int count);
  void Perform(const epoll_event* events, int count);
  void Signal(Wakes& wakes);
  void Kick(Wakes& wakes);
  // With the poll role free: wakes an idle waiter to take it, or lets the reactor watch.
  void EnsurePoller(Wakes& wakes);
  // With the poll role free while this thread runs a job and nothing but what busy threads owe
  // is queued: nobody is woken, since the traffic is most likely the answer to this job and this
  // thread polls again as soon as it is done; if it is not back within the grace time, the
  // reactor steps in.
  void WatchWhileBusy(Wakes& wakes);
  // One more completion is owed without a wake; the grace timer makes sure it is taken.
  void Owe(Wakes& wakes);
  void ArmGrace(Wakes& wakes);
  void Prune();

  // Threads running a job they took from here; shared, since a thread leaves the count when it
  // next takes from any queue.
  const std::shared_ptr<std::atomic<int>> busy_;
  std::mutex lock_;
  std::condition_variable pollers_;  // idle waiters without a time-out
  std::condition_variable timed_;    // idle waiters with one
  std::deque<Completion> completions_;
  bool closed_ = false;
  const int epoll_;
  const int wake_;   // an eventfd that interrupts the poller
  const int grace_;  // a timer that has the reactor look when the poll role stays free too long
  HANDLE handle_ = nullptr;
  bool polling_ = false;        // a thread holds the poll role
  bool pollerBlocked_ = false;  // ... and is inside epoll_wait
  bool kicked_ = false;         // the eventfd was written and not yet read
  bool reactorArmed_ = false;
  bool graceArmed_ = false;
  uint64_t takes_ = 0;  // completions taken, ever
  uint64_t takesAtGrace_ = 0;
  // Completions a thread comes for without being woken: those its poll brought in, and those of
  // operations that finished at once in a job or while a poller waits for the traffic.
  size_t owed_ = 0;
  int idlePollers_ = 0, wokenPollers_ = 0;
  int idleTimed_ = 0, wokenTimed_ = 0;
  std::vector<std::weak_ptr<SocketObject>> sockets_;  // to hand back to the reactor on closing
  size_t liveSockets_ = 0;
};

// The reactor's side (Reactor.cpp). ArmPort: report the port's descriptor once, under its handle,
// when it has readiness to show; WatchTimer: report the port each time its timer expires. UnwatchPort: report it no more. MoveWatch: the socket's readiness
// goes from one epoll descriptor to another (-1 is the reactor's) if `from` still watches it.
void ArmPort(HANDLE port, int epollFd);
void WatchTimer(HANDLE port, int timerFd);
void UnwatchPort(int epollFd);
void MoveWatch(SocketObject& socket, int from, int to);
// The port of a handle saw readiness (CompletionPort.cpp).
void DrainPort(HANDLE port);

}  // namespace Platform
