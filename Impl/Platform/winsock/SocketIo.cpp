// Transfers, connects and accepts: overlapped ones queued for the reactor, blocking ones waited
// for on the platform clock.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Sync.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {
namespace {

std::deque<OperationPtr>& QueueOf(SocketObject& socket, const SocketOperation& op) {
  const bool receiving = op.kind == SocketOperation::kReceive || op.kind == SocketOperation::kAccept;
  return receiving ? socket.receives : socket.sends;
}

DWORD TimeoutOf(const SocketObject& socket, const SocketOperation& op) {
  switch (op.kind) {
    case SocketOperation::kReceive:
    case SocketOperation::kAccept:
      return socket.receiveTimeoutMs;
    case SocketOperation::kSend:
      return socket.sendTimeoutMs;
    case SocketOperation::kConnect:
      break;
  }
  return kConnectTimeoutMs;
}

// A datagram send behind no queued send of its socket goes out without the socket's lock: it
// leaves whole or not at all, so nothing can interleave with it, and the socket's receives and
// poller need not wait for the system call (which on loopback also delivers the datagram).
// False when it goes the locked way instead: a stream, a send queued before it, a closed socket
// or one not ready to send.
bool SendDatagramAtOnce(SocketObject& socket, SocketOperation& op) {
  if (op.kind != SocketOperation::kSend || socket.type == SOCK_STREAM) return false;
  if (socket.closed || socket.sendsQueued) return false;
  return Perform(socket, op);
}

bool Succeeded(const SocketOperation& op) {
  if (!op.error) return true;
  SetLastError(op.error);
  return false;
}

// For a caller without OVERLAPPED: at once when the socket is ready, else after waiting for it
// within the socket's time-out (0: for ever), unless the socket is non-blocking.
bool RunBlocking(SocketObject& socket, const OperationPtr& op) {
  if (SendDatagramAtOnce(socket, *op)) return Succeeded(*op);
  std::unique_lock<std::mutex> lock = LockSpinning(socket.lock);
  if (socket.closed) return Fail(WSAENOTSOCK), false;
  std::deque<OperationPtr>& queue = QueueOf(socket, *op);
  if (queue.empty() && Perform(socket, *op)) return Succeeded(*op);
  if (socket.nonBlocking) return op->bytes ? true : (Fail(WSAEWOULDBLOCK), false);
  QueueOperation(socket, queue, op);
  const DWORD timeoutMs = TimeoutOf(socket, *op);
  if (TimedWait(socket.changed, lock, timeoutMs ? timeoutMs : INFINITE, [&] { return op->done; })) {
    return Succeeded(*op);
  }
  DropOperation(socket, queue, op);
  return Fail(WSAETIMEDOUT), false;
}

// The outcome of an operation that finished at once still goes to the port, as every
// completion does (without waking anyone when a worker of the port started it); only one that
// failed at once queues nothing.
int StartOverlapped(SOCKET s, const OperationPtr& op, LPDWORD transferred, LPDWORD flags) {
  SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  std::unique_lock<std::mutex> lock(socket->lock, std::defer_lock);
  if (!SendDatagramAtOnce(*socket, *op)) {
    LockSpinning(lock);
    if (socket->closed) return Fail(WSAENOTSOCK);
    std::deque<OperationPtr>& queue = QueueOf(*socket, *op);
    if (!queue.empty() || !Perform(*socket, *op)) {
      QueueOperation(*socket, queue, op);
      return Fail(WSA_IO_PENDING);
    }
  }
  if (op->error) return Fail(op->error);
  if (transferred) *transferred = op->bytes;
  if (flags) *flags = 0;
  Finish(*socket, *op, true);  // the caller's outputs are written before a worker can see the completion
  return 0;
}

int Transfer(SOCKET s, const OperationPtr& op, LPDWORD transferred, LPDWORD flags, LPWSAOVERLAPPED overlapped,
             LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  if (routine) return Fail(WSAEINVAL);
  if (overlapped) {
    op->overlapped = overlapped;
    return StartOverlapped(s, op, transferred, flags);
  }
  SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!RunBlocking(*socket, op)) return SOCKET_ERROR;
  if (transferred) *transferred = op->bytes;
  if (flags) *flags = 0;
  return 0;
}

OperationPtr MakeOperation(SocketOperation::Kind kind, LPWSABUF buffers, DWORD count, int flags) {
  auto op = std::make_shared<SocketOperation>();
  op->kind = kind;
  op->flags = flags;
  op->pieces.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    if (buffers[i].len) op->pieces.push_back(iovec{buffers[i].buf, buffers[i].len});
  }
  return op;
}

bool SetDestination(SocketOperation& op, const sockaddr* to, int toLength) {
  if (!to) return true;
  if (toLength < static_cast<int>(sizeof op.to)) return false;
  std::memcpy(&op.to, to, sizeof op.to);
  op.addressed = true;
  return true;
}

// The byte count of a plain call, or SOCKET_ERROR.
int Plain(int result, const SocketOperation& op) {
  return result == SOCKET_ERROR ? SOCKET_ERROR : static_cast<int>(op.bytes);
}

}  // namespace
}  // namespace Platform

using Platform::Fail;
using Platform::MakeOperation;
using Platform::SocketOperation;

int WSASend(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, DWORD flags, LPWSAOVERLAPPED overlapped,
            LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  return WSASendTo(s, buffers, count, transferred, flags, nullptr, 0, overlapped, routine);
}

int WSASendTo(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, DWORD flags, const sockaddr* to,
              int toLength, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  if (count && !buffers) return Fail(WSAEFAULT);
  auto op = MakeOperation(SocketOperation::kSend, buffers, count, static_cast<int>(flags));
  if (!Platform::SetDestination(*op, to, toLength)) return Fail(WSAEFAULT);
  return Platform::Transfer(s, op, transferred, nullptr, overlapped, routine);
}

int WSARecv(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, LPDWORD flags, LPWSAOVERLAPPED overlapped,
            LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  return WSARecvFrom(s, buffers, count, transferred, flags, nullptr, nullptr, overlapped, routine);
}

int WSARecvFrom(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, LPDWORD flags, sockaddr* from,
                LPINT fromLength, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  if (count && !buffers) return Fail(WSAEFAULT);
  auto op = MakeOperation(SocketOperation::kReceive, buffers, count, flags ? static_cast<int>(*flags) : 0);
  op->from = from;
  op->fromLength = fromLength;
  return Platform::Transfer(s, op, transferred, flags, overlapped, routine);
}

int send(SOCKET s, const char* data, int length, int flags) {
  return sendto(s, data, length, flags, nullptr, 0);
}

int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int toLength) {
  if (length < 0 || (length && !data)) return Fail(WSAEFAULT);
  WSABUF buffer{static_cast<ULONG>(length), const_cast<char*>(data)};
  auto op = MakeOperation(SocketOperation::kSend, &buffer, 1, flags);
  if (!Platform::SetDestination(*op, to, toLength)) return Fail(WSAEFAULT);
  return Platform::Plain(Platform::Transfer(s, op, nullptr, nullptr, nullptr, nullptr), *op);
}

int recv(SOCKET s, char* data, int length, int flags) { return recvfrom(s, data, length, flags, nullptr, nullptr); }

int recvfrom(SOCKET s, char* data, int length, int flags, sockaddr* from, int* fromLength) {
  if (length < 0 || (length && !data)) return Fail(WSAEFAULT);
  WSABUF buffer{static_cast<ULONG>(length), data};
  auto op = MakeOperation(SocketOperation::kReceive, &buffer, 1, flags);
  op->from = from;
  op->fromLength = fromLength;
  return Platform::Plain(Platform::Transfer(s, op, nullptr, nullptr, nullptr, nullptr), *op);
}

int connect(SOCKET s, const sockaddr* address, int length) {
  Platform::SocketPtr socket = Platform::OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (::connect(socket->fd, address, static_cast<socklen_t>(length)) == 0) return 0;
  if (errno != EINPROGRESS) return Platform::FailErrno(errno);
  auto op = std::make_shared<SocketOperation>();
  op->kind = SocketOperation::kConnect;
  return Platform::RunBlocking(*socket, op) ? 0 : SOCKET_ERROR;
}

SOCKET accept(SOCKET s, sockaddr* address, int* length) {
  Platform::SocketPtr socket = Platform::OpenSocket(s);
  if (!socket) return INVALID_SOCKET;
  auto op = std::make_shared<SocketOperation>();
  op->kind = SocketOperation::kAccept;
  op->from = address;
  op->fromLength = length;
  if (Platform::RunBlocking(*socket, op)) return Platform::AdoptDescriptor(op->acceptedFd, SOCK_STREAM);
  if (op->acceptedFd >= 0) ::close(op->acceptedFd);
  return INVALID_SOCKET;
}
