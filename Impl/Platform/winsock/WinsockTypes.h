// Socket handles, buffers and numbers as the code above the layer holds them; light enough for
// any header that only stores a socket. The address records and the calls are in Sockets.h.
#pragma once

#include "Platform/kernel/WinTypes.h"
#include "Platform/winsock/Overlapped.h"

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET (~static_cast<SOCKET>(0))
#define SOCKET_ERROR (-1)

typedef INT* LPINT;

// One piece of a scatter or gather list; the caller's bytes, never copied by the layer.
struct WSABUF {
  ULONG len;
  CHAR* buf;
};
typedef WSABUF* LPWSABUF;

typedef OVERLAPPED WSAOVERLAPPED;
typedef WSAOVERLAPPED* LPWSAOVERLAPPED;
// Completion routines are not offered: overlapped operations complete through a completion port.
typedef void (*LPWSAOVERLAPPED_COMPLETION_ROUTINE)(DWORD error, DWORD bytes, LPWSAOVERLAPPED overlapped,
                                                   DWORD flags);

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

#define WSA_FLAG_OVERLAPPED 0x01u
#define FIONBIO static_cast<LONG>(0x8004667Eu)

// Error numbers that WSAGetLastError reports (the rest come from the kernel's errno table).
#define WSA_IO_PENDING 997
#define WSA_OPERATION_ABORTED 995
#define WSAEINTR 10004
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
