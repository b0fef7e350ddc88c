// What the meeting client connects to a meeting with: the meeting, the own role in it, its pages
// and file server, the addresses of its servers, and the meeting-wide state that the meeting's
// messages change (chairman, mode, microphones, switches, notice). A plain record: copies share
// nothing but the texts' values.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/net/engine/SocketAddress.h"

struct MeetConnectInfo {
  uint32_t meetId = 0;
  // 17 selects the links over the client's own network engine; any other kind the socket library.
  uint32_t meetKind = 1;
  uint32_t meetValue = 100;
  uint32_t role = 0;  // 0 guest, 1 member, 2 assistant, 3 master
  uint32_t meetNumber = 0;
  std::wstring meetName;
  std::wstring text2;
  std::wstring text3;
  std::wstring classUrl;
  std::wstring fileServer;
  uint32_t serverId = 0;
  Netlib::SocketAddress mcuEndpoint;
  Netlib::SocketAddress audioEndpoint;
  // Audio over a TCP relay or server, tried before audioEndpoint when it has a port.
  Netlib::SocketAddress audioTcpEndpoint;
  Netlib::SocketAddress videoEndpoint;
  Netlib::SocketAddress castEndpoint;
  Netlib::SocketAddress dataEndpoint;
  std::wstring authUrl;
  std::wstring notice;
  std::wstring masterAccount;
  // Follow the meeting: overwritten by the server's join answers and change notices.
  uint32_t chairmanId = 0;  // 0: no chairman
  uint32_t meetMode = 0;    // 2 to 5 forbid changing the chairman
  uint32_t micCount = 3;
  uint8_t chatOn = 1;
  uint8_t treeOn = 1;
  uint8_t flag3 = 1;
};
