// The root of the socket templates and the wrapper that makes a socket an owner tasks can hold.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Sync.h"
#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/net/engine/NetHelper.h"

namespace Netlib {

// N is 1 for a stream socket and 0 for those whose users send and receive addressed datagrams.
// The handle is read without a lock (by the tasks' SocketClosed policy and by sends) and changed
// only by Attach and by the exchange in Close.
template <int N>
class SocketBase {
 public:
  SocketBase() = default;
  SocketBase(const SocketBase&) = delete;
  SocketBase& operator=(const SocketBase&) = delete;
  virtual ~SocketBase() = default;
  // The count of socket tasks alive.
  virtual LONG AddRef() = 0;
  virtual LONG Release() = 0;
  virtual LONG GetOutstanding() = 0;

  SOCKET GetSocket() const { return socket_.load(); }

  // Ends the socket: closed (abortively unless told otherwise), every pending operation fails
  // and every task counts as cancelled, and the call returns once no task of the socket is alive.
  // Never from one of the socket's own completion callbacks: the running task would wait for
  // itself. The wait is on real time: the tasks end on other threads whatever a test's manual
  // clock says.
  void Close(bool abortive = true) {
    const SOCKET s = socket_.exchange(INVALID_SOCKET);
    if (s != INVALID_SOCKET) NetHelper::CloseSocket(s, abortive);
    while (GetOutstanding() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 protected:
  std::atomic<SOCKET> socket_{INVALID_SOCKET};
};

// T with its count of live tasks: each task of the socket holds it for its whole life. The
// destructor closes the socket and waits for its tasks, so T is destroyed only after them.
template <class T>
class SocketWrap : public T {
 public:
  using T::T;
  ~SocketWrap() override { this->Close(); }

  LONG AddRef() override { return InterlockedIncrement(&outstanding_); }
  LONG Release() override { return InterlockedDecrement(&outstanding_); }
  LONG GetOutstanding() override { return __atomic_load_n(&outstanding_, __ATOMIC_SEQ_CST); }

 private:
  volatile LONG outstanding_ = 0;
};

}  // namespace Netlib
