// Inside the winsock area: the object behind a socket handle, its queues of operations waiting
// for the socket to become ready, and the reactor that carries them out.
#pragma once

#include <sys/uio.h>

#include <boost/container/small_vector.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/kernel/Handles.h"
#include "Platform/winsock/Sockets.h"

namespace Platform {

class PortQueue;

// The pieces of a transfer: most have one or two, kept inside the operation.
using Pieces = boost::container::small_vector<iovec, 4>;

// One transfer, connect or accept. A pending one lives in its socket's queue until it finishes
// or the socket is closed.
struct SocketOperation {
  enum Kind { kReceive, kSend, kAccept, kConnect };
  Kind kind = kReceive;
  Pieces pieces;  // what is left to transfer
  sockaddr_in to{};
  bool addressed = false;
  int flags = 0;  // MSG_PEEK, MSG_OOB
  sockaddr* from = nullptr;  // the receiver's sender record and its length, written on completion
  int* fromLength = nullptr;
  LPOVERLAPPED overlapped = nullptr;  // null: a blocking caller waits for `done`
  DWORD bytes = 0;
  DWORD error = 0;
  bool done = false;
  int acceptedFd = -1;
};
using OperationPtr = std::shared_ptr<SocketOperation>;

class SocketObject : public KernelObject {
 public:
  SocketObject(int fd, int type) : fd(fd), type(type) {}
  // The descriptor outlives the handle until the last user lets go, so its number is never
  // reused under a reactor pass or a blocked caller.
  ~SocketObject() override;

  const int fd;
  const int type;
  SOCKET handle = INVALID_SOCKET;

  std::mutex lock;
  std::condition_variable changed;  // a blocking caller's operation finished
  std::atomic<bool> closed{false};  // set under the lock; read without it by a datagram send
  bool nonBlocking = false;
  DWORD sendTimeoutMs = 0;
  DWORD receiveTimeoutMs = 0;
  std::deque<OperationPtr> receives;  // receives and accepts, oldest first
  std::deque<OperationPtr> sends;     // sends and connects
  // Whether `sends` holds anything: kept under the lock, read without it by a datagram send,
  // which goes out at once only behind no queued send of its socket.
  std::atomic<bool> sendsQueued{false};
  bool writesWatched = false;  // the reactor wakes on write readiness
  int watcher = -1;            // the epoll descriptor watching it: -1 the reactor's, else a port's

  // The completion port it is associated with and its key, kept here so that a completion needs
  // no look-up in the process-wide tables. Under `portLock_`, not `lock`, so that a datagram send
  // finishing at once reaches the port without waiting for the socket's receives.
  std::shared_ptr<PortQueue> Port(ULONG_PTR* key);
  void SetPort(const std::shared_ptr<PortQueue>& queue, ULONG_PTR key);

 private:
  std::mutex portLock_;
  std::weak_ptr<PortQueue> port_;
  ULONG_PTR portKey_ = 0;
};
using SocketPtr = std::shared_ptr<SocketObject>;

SocketPtr FindSocket(SOCKET s);
// The socket of a handle, or null with WSAENOTSOCK as the last error.
SocketPtr OpenSocket(SOCKET s);
// A handle for a descriptor that is already non-blocking, watched by the reactor.
SOCKET AdoptDescriptor(int fd, int type);

// Set the last error and return SOCKET_ERROR.
int Fail(DWORD error);
int FailErrno(int err);
// 0, or SOCKET_ERROR with errno's Winsock number, for a system call's result.
int Check(int result);
// Winsock number of an errno value met on a socket.
DWORD SocketError(int err);

// Tries the operation once on the non-blocking descriptor; false when the socket is not ready.
bool Perform(SocketObject& socket, SocketOperation& op);
// Hands a finished operation to its waiter or its completion port. Called with the lock held,
// unless the operation was never queued. `atOnce`: by the call that started it.
void Finish(SocketObject& socket, SocketOperation& op, bool atOnce = false);
// Queues a finished overlapped operation on the socket's completion port; false when it has none.
// Called with the lock held.
bool QueueSocketCompletion(SocketObject& socket, const SocketOperation& op, bool atOnce);
// Queues an operation the socket is not ready for. Called with the lock held.
void QueueOperation(SocketObject& socket, std::deque<OperationPtr>& queue, const OperationPtr& op);
// Removes a queued operation that will not be carried out. Called with the lock held.
void DropOperation(SocketObject& socket, std::deque<OperationPtr>& queue, const OperationPtr& op);
// Runs the queued operations that the socket's readiness now allows. Takes the lock.
void Progress(SocketObject& socket);

// The reactor: one thread waiting on every socket's readiness.
void WatchSocket(SocketObject& socket);
void UnwatchSocket(SocketObject& socket);
// Whether the reactor also waits for the socket to become writable. Called with the lock held.
void WatchWrites(SocketObject& socket, bool writes);

}  // namespace Platform
