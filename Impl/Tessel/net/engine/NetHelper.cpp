#include "Tessel/net/engine/NetHelper.h"

#include <cstring>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Messages.h"
#include "Platform/winsock/Sockets.h"

namespace NetHelper {
namespace {

const uint32_t kNoAddress = 0xFFFFFFFFu;
const DWORD kTimeoutMs = 1500;

int Number(SOCKET s) { return static_cast<int>(s); }

// Binds to *local and writes back the address the system chose.
bool BindLocal(SOCKET s, Netlib::SocketAddress* local) {
  sockaddr_in record;
  local->ToSockaddr(&record);
  if (bind(s, reinterpret_cast<sockaddr*>(&record), sizeof record) != 0 && WSAGetLastError() != 0) return false;
  GetLocalAddress(s, local);
  return true;
}

bool MakeNonBlocking(SOCKET s) {
  ULONG on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

bool SetMembership(SOCKET s, int option, const Netlib::SocketAddress& group) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetAddress();
  membership.imr_interface.s_addr = htonl(INADDR_ANY);
  return setsockopt(s, IPPROTO_IP, option, reinterpret_cast<const char*>(&membership), sizeof membership) == 0;
}

// One to five decimal digits up to 65535 and nothing else: "80x" or "70000" is no port, and is
// refused before the host is looked up.
bool ReadPort(const char* text, uint16_t* port) {
  uint32_t value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9' && p - text < 5; ++p) value = value * 10 + static_cast<uint32_t>(*p - '0');
  if (p == text || *p != '\0' || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

bool SetInt(SOCKET s, int level, int option, int value) {
  return setsockopt(s, level, option, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

}  // namespace

void InitWs2() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0 && WSAGetLastError() == WSANOTINITIALISED) {
    DebugPrintf(L"NetHelper::InitWs2() Fatal Error - Init Winsock2 Failed - %d", WSANOTINITIALISED);
  }
}

uint32_t ResolveHost(const char* name) {
  if (!name) return kNoAddress;
  const in_addr_t dotted = inet_addr(name);
  if (dotted != INADDR_NONE) return dotted;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return kNoAddress;
  const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

bool ParseAddress(const char* text, Netlib::SocketAddress* address) {
  if (!text) return false;
  const char* colon = std::strchr(text, ':');
  uint16_t port = 0;
  if (!colon || !ReadPort(colon + 1, &port)) return false;
  const uint32_t host = ResolveHost(std::string(text, colon).c_str());
  if (host == kNoAddress) return false;
  *address = Netlib::SocketAddress::FromNet(host, htons(port));
  return true;
}

bool ParseAddressW(const wchar_t* text, Netlib::SocketAddress* address) {
  if (!text) return false;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &ansi[0], bytes, nullptr, nullptr);
  return ParseAddress(ansi.c_str(), address);
}

SOCKET CreateTcpAndConnect(Netlib::SocketAddress* local, const Netlib::SocketAddress& remote) {
  SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (s == INVALID_SOCKET) {
    DebugPrintf(L"NetHelper::CreateTcpAndConnect() Fatal Error: Create Socket Failed - error=%d\n", WSAGetLastError());
    return INVALID_SOCKET;
  }
  sockaddr_in to;
  remote.ToSockaddr(&to);
  if (!BindLocal(s, local) || connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    CloseSocket(s, false);
    return INVALID_SOCKET;
  }
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&kTimeoutMs), sizeof kTimeoutMs);
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&kTimeoutMs), sizeof kTimeoutMs);
  if (!MakeNonBlocking(s)) {
    DebugPrintf(L"NetHelper::CreateTcpAndConnect() Fatal Error:Call Ioctl Failed - socket=%d err=%d\n", Number(s),
                WSAGetLastError());
    CloseSocket(s, false);
    return INVALID_SOCKET;
  }
  return s;
}

SOCKET CreateUdpSocket(Netlib::SocketAddress* local) {
  SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (s == INVALID_SOCKET) {
    DebugPrintf(L"NetHelper::CreateUdpSocket() Fatal Error: Create Socket Failed - error=%d\n", WSAGetLastError());
    return INVALID_SOCKET;
  }
  if (!BindLocal(s, local) || !MakeNonBlocking(s)) {
    CloseSocket(s, false);
    return INVALID_SOCKET;
  }
  return s;
}

bool JoinMulticast(SOCKET s, const Netlib::SocketAddress& group, int ttl, int loop) {
  if (!SetMembership(s, IP_ADD_MEMBERSHIP, group)) {
    DebugPrintf(L"NetHelper::JoinMulticast() JOIN Failed socket=%d err=%d\n", Number(s), WSAGetLastError());
    return false;
  }
  if (!SetInt(s, IPPROTO_IP, IP_MULTICAST_TTL, ttl)) {
    DebugPrintf(L"NetHelper::JoinMulticast() SETTTL Failed socket=%d err=%d\n", Number(s), WSAGetLastError());
    return false;
  }
  if (!SetInt(s, IPPROTO_IP, IP_MULTICAST_LOOP, loop)) {
    DebugPrintf(L"NetHelper::JoinMulticast() SET LOOP Failed socket=%d err=%d\n", Number(s), WSAGetLastError());
    return false;
  }
  return true;
}

bool LeaveMulticast(SOCKET s, const Netlib::SocketAddress& group) {
  if (SetMembership(s, IP_DROP_MEMBERSHIP, group)) return true;
  DebugPrintf(L"NetHelper::LeaveMulticast() Failed socket=%d err=%d\n", Number(s), WSAGetLastError());
  return false;
}

bool GetLocalAddress(SOCKET s, Netlib::SocketAddress* address) {
  if (s == INVALID_SOCKET) return false;
  sockaddr_in record{};
  int length = sizeof record;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&record), &length) != 0) return false;
  *address = Netlib::SocketAddress::FromSockaddr(record);
  return true;
}

void CloseSocket(SOCKET s, bool abortive) {
  if (s == INVALID_SOCKET) return;
  if (abortive) {
    linger reset{};
    reset.l_onoff = 1;
    reset.l_linger = 0;
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
  }
  if (closesocket(s) != 0) DebugPrintf(L"NetHelper Close Socket Error:%d\r\n", WSAGetLastError());
}

std::wstring LastErrorText() {
  const DWORD error = GetLastError();
  if (error == ERROR_SUCCESS) return std::wstring();
  wchar_t text[512];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text / sizeof text[0], nullptr);
  return std::wstring(text, length);
}

}  // namespace NetHelper
