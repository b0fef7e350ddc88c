// System settings the windows read: the screen, the work area (a setting: SPI_SETWORKAREA
// changes it; a display backend reports the real one) and the high-contrast state (a setting:
// SPI_SETHIGHCONTRAST switches it).
#pragma once

#include "Platform/user/UserTypes.h"

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
int GetSystemMetrics(int index);
// The desktop's colours by system colour index (COLOR_WINDOW white, COLOR_WINDOWTEXT black).
DWORD GetSysColor(int index);
