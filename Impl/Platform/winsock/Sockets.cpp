// Start-up, the making and closing of sockets, addresses and options.
#include "Platform/winsock/Sockets.h"

#include <cerrno>
#include <cstring>

#include "Platform/kernel/LastError.h"
#include "Platform/winsock/CompletionPort.h"
#include "Platform/winsock/SocketObject.h"

namespace {

volatile LONG g_startups = 0;

LONG Startups() { return __atomic_load_n(&g_startups, __ATOMIC_SEQ_CST); }

}  // namespace

namespace Platform {

int Fail(DWORD error) {
  SetLastError(error);
  return SOCKET_ERROR;
}

int FailErrno(int err) { return Fail(SocketError(err)); }

int Check(int result) { return result < 0 ? FailErrno(errno) : 0; }

SocketPtr OpenSocket(SOCKET s) {
  SocketPtr socket = FindSocket(s);
  if (!socket) SetLastError(WSAENOTSOCK);
  return socket;
}

SOCKET AdoptDescriptor(int fd, int type) {
  auto socket = std::make_shared<SocketObject>(fd, type);
  socket->handle = reinterpret_cast<SOCKET>(RegisterHandle(socket));
  WatchSocket(*socket);
  return socket->handle;
}

}  // namespace Platform

using Platform::Check;
using Platform::Fail;
using Platform::OpenSocket;

int WSAStartup(WORD version, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  if (LOBYTE(version) < 2) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof *data);
  data->wVersion = MAKEWORD(2, 2);
  data->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  __atomic_add_fetch(&g_startups, 1, __ATOMIC_SEQ_CST);
  return 0;
}

int WSACleanup() {
  LONG count = Startups();
  do {
    if (count <= 0) return Fail(WSANOTINITIALISED);
  } while (!__atomic_compare_exchange_n(&g_startups, &count, count - 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST));
  return 0;
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET WSASocketW(int family, int type, int protocol, void*, UINT, DWORD) {
  if (Startups() <= 0) {
    Fail(WSANOTINITIALISED);
    return INVALID_SOCKET;
  }
  const int fd = ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    Platform::FailErrno(errno);
    return INVALID_SOCKET;
  }
  return Platform::AdoptDescriptor(fd, type);
}

int closesocket(SOCKET s) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  std::deque<Platform::OperationPtr> aborted;
  {
    std::lock_guard<std::mutex> guard(socket->lock);
    if (socket->closed) return Fail(WSAENOTSOCK);
    socket->closed = true;
    aborted.swap(socket->receives);
    for (auto& op : socket->sends) aborted.push_back(std::move(op));
    socket->sends.clear();
    socket->sendsQueued = false;
    Platform::UnwatchSocket(*socket);
    // Overlapped operations end through their port; a blocked caller is told it was interrupted.
    for (auto& op : aborted) {
      op->error = op->overlapped ? WSA_OPERATION_ABORTED : WSAEINTR;
      Platform::Finish(*socket, *op);
    }
  }
  Platform::DissociateCompletionPort(reinterpret_cast<HANDLE>(s));
  CloseHandle(reinterpret_cast<HANDLE>(s));
  return 0;
}

int bind(SOCKET s, const sockaddr* address, int length) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  return Check(::bind(socket->fd, address, static_cast<socklen_t>(length)));
}

int listen(SOCKET s, int backlog) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  return Check(::listen(socket->fd, backlog));
}

int shutdown(SOCKET s, int how) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  return Check(::shutdown(socket->fd, how));
}

namespace {

template <class Call>
int ReadAddress(SOCKET s, sockaddr* address, int* length, Call call) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!address || !length || *length < 0) return Fail(WSAEFAULT);
  socklen_t size = static_cast<socklen_t>(*length);
  if (call(socket->fd, address, &size) < 0) return Platform::FailErrno(errno);
  *length = static_cast<int>(size);
  return 0;
}

}  // namespace

int getsockname(SOCKET s, sockaddr* address, int* length) {
  return ReadAddress(s, address, length, [](int fd, sockaddr* a, socklen_t* l) { return ::getsockname(fd, a, l); });
}

int getpeername(SOCKET s, sockaddr* address, int* length) {
  return ReadAddress(s, address, length, [](int fd, sockaddr* a, socklen_t* l) { return ::getpeername(fd, a, l); });
}

namespace {

DWORD* TimeoutOption(Platform::SocketObject& socket, int level, int name) {
  if (level != SOL_SOCKET) return nullptr;
  if (name == SO_SNDTIMEO) return &socket.sendTimeoutMs;
  if (name == SO_RCVTIMEO) return &socket.receiveTimeoutMs;
  return nullptr;
}

}  // namespace

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!value || length < 0) return Fail(WSAEFAULT);
  if (DWORD* timeout = TimeoutOption(*socket, level, name)) {
    if (length < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
    std::lock_guard<std::mutex> guard(socket->lock);
    std::memcpy(timeout, value, sizeof(DWORD));
    return 0;
  }
  return Check(::setsockopt(socket->fd, level, name, static_cast<const void*>(value), static_cast<socklen_t>(length)));
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!value || !length || *length < 0) return Fail(WSAEFAULT);
  if (DWORD* timeout = TimeoutOption(*socket, level, name)) {
    if (*length < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
    std::lock_guard<std::mutex> guard(socket->lock);
    std::memcpy(value, timeout, sizeof(DWORD));
    *length = sizeof(DWORD);
    return 0;
  }
  socklen_t size = static_cast<socklen_t>(*length);
  if (::getsockopt(socket->fd, level, name, value, &size) < 0) return Platform::FailErrno(errno);
  *length = static_cast<int>(size);
  if (level == SOL_SOCKET && name == SO_ERROR && size == sizeof(int)) {
    int err;
    std::memcpy(&err, value, sizeof err);
    err = err ? static_cast<int>(Platform::SocketError(err)) : 0;
    std::memcpy(value, &err, sizeof err);
  }
  return 0;
}

int ioctlsocket(SOCKET s, LONG command, ULONG* argument) {
  Platform::SocketPtr socket = OpenSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (command != FIONBIO) return Fail(WSAEINVAL);
  if (!argument) return Fail(WSAEFAULT);
  std::lock_guard<std::mutex> guard(socket->lock);
  socket->nonBlocking = *argument != 0;
  return 0;
}
