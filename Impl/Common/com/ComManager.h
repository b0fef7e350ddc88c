// The entry of the socket communication library, through which its sockets of every type are
// made. The client starts it once at start-up and releases it after the task engine has stopped.
#pragma once

#include "Platform/kernel/WinTypes.h"

class CCom_Manager {
 public:
  // The client passes 0, 0 and 0: the library's defaults. A further start only counts, so every
  // start is paired with one release. TRUE when the library runs afterwards.
  static BOOL IO_InitManager(int, ULONG, int);
  // Ends one start; the last one lets go of what the library holds (its Winsock start).
  static void IO_ReleaseManager();
};
