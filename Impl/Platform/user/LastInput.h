// When the user last touched keyboard or mouse: the time of the last input message that a window
// of this process was handed (DispatchMessageW), on the platform clock. Before any input, the time
// the window system of the process started.
#pragma once

#include "Platform/kernel/WinTypes.h"

struct LASTINPUTINFO {
  UINT cbSize;
  DWORD dwTime;  // GetTickCount() of the last input
};
typedef LASTINPUTINFO* PLASTINPUTINFO;

// FALSE when `info` is null or its size field is not sizeof(LASTINPUTINFO).
BOOL GetLastInputInfo(PLASTINPUTINFO info);

namespace Platform {

// Called for every dispatched message; keyboard and mouse messages renew the last input time.
void NoteInputMessage(UINT message);

}  // namespace Platform
