// Carrying out one queued socket operation on the non-blocking descriptor, and handing its
// outcome to the caller that waits or to the completion port.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Sync.h"
#include "Platform/winsock/CompletionPort.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {

SocketObject::~SocketObject() { ::close(fd); }

std::shared_ptr<PortQueue> SocketObject::Port(ULONG_PTR* key) {
  const std::unique_lock<std::mutex> guard = LockSpinning(portLock_);
  *key = portKey_;
  return port_.lock();
}

void SocketObject::SetPort(const std::shared_ptr<PortQueue>& queue, ULONG_PTR key) {
  std::lock_guard<std::mutex> guard(portLock_);
  port_ = queue;
  portKey_ = key;
}

SocketPtr FindSocket(SOCKET s) { return LookupHandleAs<SocketObject>(reinterpret_cast<HANDLE>(s)); }

DWORD SocketError(int err) {
  // A send on a connection the peer has gone from is a reset one to Winsock, not a broken pipe.
  return ErrorFromErrno(err == EPIPE ? ECONNRESET : err);
}

namespace {

// False when the socket is merely not ready; otherwise the operation ends with the error.
bool Ended(SocketOperation& op, int err) {
  if (err == EAGAIN || err == EWOULDBLOCK) return false;
  op.error = SocketError(err);
  return true;
}

void StoreSender(SocketOperation& op, const sockaddr_in& sender) {
  if (!op.from) return;
  if (!op.fromLength || *op.fromLength < static_cast<int>(sizeof sender)) {
    op.error = WSAEFAULT;
    return;
  }
  std::memcpy(op.from, &sender, sizeof sender);
  *op.fromLength = sizeof sender;
}

bool Receive(SocketObject& socket, SocketOperation& op) {
  sockaddr_in sender{};
  msghdr message{};
  message.msg_iov = op.pieces.data();
  message.msg_iovlen = op.pieces.size();
  message.msg_name = &sender;
  message.msg_namelen = sizeof sender;
  ssize_t got;
  do {
    got = recvmsg(socket.fd, &message, op.flags);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Ended(op, errno);
  if (message.msg_flags & MSG_TRUNC) {
    op.error = WSAEMSGSIZE;  // what fitted is not handed on: a cut datagram is no datagram
  } else {
    op.bytes = static_cast<DWORD>(got);
  }
  StoreSender(op, sender);
  return true;
}

// Drops what was sent from the front of the list.
void Consume(Pieces& pieces, size_t sent) {
  size_t whole = 0;
  while (whole < pieces.size() && pieces[whole].iov_len <= sent) sent -= pieces[whole++].iov_len;
  pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(whole));
  if (pieces.empty()) return;
  pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + sent;
  pieces.front().iov_len -= sent;
}

// A stream send goes on until all its bytes are out or the socket is full; a datagram goes whole.
bool Transmit(SocketObject& socket, SocketOperation& op) {
  for (;;) {
    msghdr message{};
    message.msg_iov = op.pieces.data();
    message.msg_iovlen = op.pieces.size();
    if (op.addressed) {
      message.msg_name = &op.to;
      message.msg_namelen = sizeof op.to;
    }
    const ssize_t sent = sendmsg(socket.fd, &message, op.flags | MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return Ended(op, errno);
    op.bytes += static_cast<DWORD>(sent);
    Consume(op.pieces, static_cast<size_t>(sent));
    if (op.pieces.empty() || socket.type != SOCK_STREAM) return true;
  }
}

bool AcceptOne(SocketObject& socket, SocketOperation& op) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  const int fd = accept4(socket.fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return errno == EINTR ? false : Ended(op, errno);
  op.acceptedFd = fd;
  StoreSender(op, peer);
  return true;
}

bool Connected(SocketObject& socket, SocketOperation& op) {
  pollfd ready{socket.fd, POLLOUT, 0};
  if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLOUT | POLLERR | POLLHUP))) return false;
  int err = 0;
  socklen_t length = sizeof err;
  getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &err, &length);
  if (err) op.error = SocketError(err);
  return true;
}

}  // namespace

bool Perform(SocketObject& socket, SocketOperation& op) {
  switch (op.kind) {
    case SocketOperation::kReceive:
      return Receive(socket, op);
    case SocketOperation::kSend:
      return Transmit(socket, op);
    case SocketOperation::kAccept:
      return AcceptOne(socket, op);
    case SocketOperation::kConnect:
      return Connected(socket, op);
  }
  return true;
}

void Finish(SocketObject& socket, SocketOperation& op, bool atOnce) {
  op.done = true;
  if (!op.overlapped) {
    socket.changed.notify_all();
    return;
  }
  if (QueueSocketCompletion(socket, op, atOnce)) return;
  op.overlapped->Internal = op.error;
  op.overlapped->InternalHigh = op.bytes;
}

void QueueOperation(SocketObject& socket, std::deque<OperationPtr>& queue, const OperationPtr& op) {
  queue.push_back(op);
  if (&queue != &socket.sends) return;
  socket.sendsQueued = true;
  WatchWrites(socket, true);
}

void DropOperation(SocketObject& socket, std::deque<OperationPtr>& queue, const OperationPtr& op) {
  queue.erase(std::remove(queue.begin(), queue.end(), op), queue.end());
  socket.sendsQueued = !socket.sends.empty();
}

void Progress(SocketObject& socket) {
  const std::unique_lock<std::mutex> guard = LockSpinning(socket.lock);
  if (socket.closed) return;
  for (std::deque<OperationPtr>* queue : {&socket.receives, &socket.sends}) {
    while (!queue->empty() && Perform(socket, *queue->front())) {
      OperationPtr op = std::move(queue->front());
      queue->pop_front();
      Finish(socket, *op);
    }
  }
  socket.sendsQueued = !socket.sends.empty();
  if (socket.sends.empty()) WatchWrites(socket, false);
}

}  // namespace Platform
