// The entry of the socket communication library, through which its sockets of every type are
// made. The client starts it once at start-up and releases it after the task engine has stopped.
#pragma once

#include "Common/com/Netwire.h"
#include "Platform/kernel/WinTypes.h"

class CCom_Manager {
 public:
  // 1 TCP client, whose datagram send is dropped while ICom_Base::kMostWaiting sends wait; 9 the
  // TCP client whose datagram send is as reliable as its other; 3 the client of the stream over
  // UDP (UdpStream), whose datagram send may lose a block.
  enum eSocketType { kTcpClient = 1, kStreamOverUdp = 3, kTcpClient2 = 9 };
  // A new socket object, or null for a type the library does not make.
  static ICom_Base* IO_CreateInstace(int type);
  static void IO_DestroyInstace(ICom_Base* socket);
  // The error code the library saved at its last failure (a connect refused: WSAECONNREFUSED).
  static int ST_GetSavedError();
  // Kept for ST_GetSavedError by the library's sockets.
  static void SaveError(int error);

  // The client passes 0, 0 and 0: the library's defaults. A further start only counts, so every
  // start is paired with one release. TRUE when the library runs afterwards.
  static BOOL IO_InitManager(int, ULONG, int);
  // Ends one start; the last one lets go of what the library holds (its Winsock start).
  static void IO_ReleaseManager();
};
