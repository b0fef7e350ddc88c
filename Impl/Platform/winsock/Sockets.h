// Winsock sockets. The address records (sockaddr_in, in_addr, ip_mreq, linger, addrinfo), the
// option names and the byte-order and address-text helpers (htons, inet_addr, inet_ntoa,
// getaddrinfo) are the system's own, which have the shapes Winsock code expects.
//
// Every socket is a handle of the layer. Overlapped operations (WSASend, WSARecv, WSASendTo,
// WSARecvFrom with an OVERLAPPED) are carried out by the layer's reactor as soon as the socket is
// ready; their outcome goes to the completion port the socket is associated with
// (CreateIoCompletionPort), also when the operation finished at once. An operation that fails at
// once returns SOCKET_ERROR with its error and queues nothing. closesocket completes every pending
// operation with WSA_OPERATION_ABORTED (995). A datagram larger than the receive buffers completes
// with WSAEMSGSIZE (10040) and no bytes. A stream receive of 0 bytes means the peer closed.
//
// Calls without an OVERLAPPED block, bounded by SO_RCVTIMEO (receives and accept) / SO_SNDTIMEO
// (milliseconds, a DWORD; 0 waits for ever; WSAETIMEDOUT when it runs out), unless FIONBIO made the socket non-blocking
// (WSAEWOULDBLOCK). A blocking connect is bounded by kConnectTimeoutMs. Waits run on the platform
// clock; closing the socket ends them with WSAEINTR.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <type_traits>

#include "Platform/winsock/WinsockTypes.h"

typedef sockaddr SOCKADDR;
typedef sockaddr_in SOCKADDR_IN;

namespace Platform {
// How long a blocking connect waits for the peer's answer, as the system's own retries would.
constexpr DWORD kConnectTimeoutMs = 21000;
}  // namespace Platform

// Start-up counts; sockets can be made only while it is above zero (WSANOTINITIALISED).
int WSAStartup(WORD version, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// AF_INET only; SOCK_STREAM or SOCK_DGRAM. Every socket accepts overlapped operations.
SOCKET WSASocketW(int family, int type, int protocol, void* protocolInfo, UINT group, DWORD flags);
int closesocket(SOCKET s);

int bind(SOCKET s, const sockaddr* address, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* length);
int connect(SOCKET s, const sockaddr* address, int length);
int shutdown(SOCKET s, int how);
int getsockname(SOCKET s, sockaddr* address, int* length);
int getpeername(SOCKET s, sockaddr* address, int* length);

// SO_SNDTIMEO and SO_RCVTIMEO take a DWORD of milliseconds; other options reach the system as
// given (SO_LINGER with the system's linger, IP_ADD_MEMBERSHIP with ip_mreq, 32-bit integers).
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
// FIONBIO only.
int ioctlsocket(SOCKET s, LONG command, ULONG* argument);

int send(SOCKET s, const char* data, int length, int flags);
int recv(SOCKET s, char* data, int length, int flags);
int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int toLength);
int recvfrom(SOCKET s, char* data, int length, int flags, sockaddr* from, int* fromLength);

// A length written as sizeof would tie the calls above with the system's own; these send it on.
template <class N, class = std::enable_if_t<std::is_integral_v<N>>>
int send(SOCKET s, const char* data, N length, int flags) {
  return send(s, data, static_cast<int>(length), flags);
}
template <class N, class = std::enable_if_t<std::is_integral_v<N>>>
int recv(SOCKET s, char* data, N length, int flags) {
  return recv(s, data, static_cast<int>(length), flags);
}
template <class N, class = std::enable_if_t<std::is_integral_v<N>>>
int sendto(SOCKET s, const char* data, N length, int flags, const sockaddr* to, int toLength) {
  return sendto(s, data, static_cast<int>(length), flags, to, toLength);
}
template <class N, class = std::enable_if_t<std::is_integral_v<N>>>
int recvfrom(SOCKET s, char* data, N length, int flags, sockaddr* from, int* fromLength) {
  return recvfrom(s, data, static_cast<int>(length), flags, from, fromLength);
}

// Overlapped gather and scatter transfers. The WSABUF array is read during the call; the bytes it
// points at, the OVERLAPPED and (for WSARecvFrom) the sender record and its length stay the
// caller's until the completion is dequeued. `transferred` and `flags` are written only when the
// operation finished at once. A stream send completes when all its bytes are sent.
int WSASend(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, DWORD flags,
            LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
int WSASendTo(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, DWORD flags, const sockaddr* to,
              int toLength, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
int WSARecv(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, LPDWORD flags,
            LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
int WSARecvFrom(SOCKET s, LPWSABUF buffers, DWORD count, LPDWORD transferred, LPDWORD flags, sockaddr* from,
                LPINT fromLength, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
