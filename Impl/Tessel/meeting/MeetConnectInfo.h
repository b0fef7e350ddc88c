// What the meeting client connects to a meeting with: the meeting, the own role in it, its pages
// and file server, and the addresses of its servers.
#pragma once

#include <string>

#include "Tessel/net/SocketAddress.h"

struct MeetConnectInfo {
  int meet_id = 0;
  int kind = 0;
  int number = 100;
  int role = 0;  // 0 guest, 1 member, 2 assistant, 3 master
  int number4 = 0;
  std::wstring name;
  std::wstring text2;
  std::wstring class_url;
  std::wstring file_server;
  int svrid = 0;
  Netlib::SocketAddress mcu_addr;
  Netlib::SocketAddress audio_addr;
  Netlib::SocketAddress video_addr;
  Netlib::SocketAddress cast_addr;
  Netlib::SocketAddress address5;
  Netlib::SocketAddress address6;
  std::wstring auth_url;
  std::wstring master;
};
