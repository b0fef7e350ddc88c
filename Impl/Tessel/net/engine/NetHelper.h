// The socket helpers of the network engine: Winsock start-up, names and addresses, making,
// tuning and closing sockets. Failures are debug traces to the debugger output, not log lines.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace NetHelper {

// Winsock 2.2, once at client start-up.
void InitWs2();

// IPv4 address in network order: the dotted address itself, else the first address the
// resolver gives for the name; 0xFFFFFFFF when neither works.
uint32_t ResolveHost(const char* name);

// "host:port", split at the first colon; the host as in ResolveHost, the port decimal (0 to
// 65535, digits only). False, and the address untouched, for a null text, one without a colon, a
// bad port or a host that does not resolve.
bool ParseAddress(const char* text, Netlib::SocketAddress* address);
// The same for a wide text, converted to the ANSI code page first.
bool ParseAddressW(const wchar_t* text, Netlib::SocketAddress* address);

// An overlapped TCP socket bound to *local (0.0.0.0 port 0: any), with the bound address written
// back, connected to remote by a blocking connect, with send and receive time-outs of 1500 ms,
// then made non-blocking. INVALID_SOCKET on failure.
SOCKET CreateTcpAndConnect(Netlib::SocketAddress* local, const Netlib::SocketAddress& remote);
// An overlapped, non-blocking UDP socket bound to *local, the bound address written back.
SOCKET CreateUdpSocket(Netlib::SocketAddress* local);

// Joins the group on any interface, then sets the multicast time-to-live and loopback; stops at
// the first failure.
bool JoinMulticast(SOCKET s, const Netlib::SocketAddress& group, int ttl, int loop);
bool LeaveMulticast(SOCKET s, const Netlib::SocketAddress& group);

// The address the socket is bound to; false for INVALID_SOCKET or on failure.
bool GetLocalAddress(SOCKET s, Netlib::SocketAddress* address);

// Nothing for INVALID_SOCKET. Abortive: a zero linger first, so the connection is reset rather
// than shut down.
void CloseSocket(SOCKET s, bool abortive);

// The system's text for the thread's last error; empty when there is none.
std::wstring LastErrorText();

}  // namespace NetHelper
