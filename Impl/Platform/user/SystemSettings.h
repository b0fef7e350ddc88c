// System settings the windows read: the screen, the work area (a setting: SPI_SETWORKAREA
// changes it; a display backend reports the real one) and the high-contrast state (a setting:
// SPI_SETHIGHCONTRAST switches it). One monitor: the screen, with the work area as its own.
#pragma once

#include "Platform/user/UserTypes.h"

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
int GetSystemMetrics(int index);
// The desktop's colours by system colour index (COLOR_WINDOW white, COLOR_WINDOWTEXT black).
DWORD GetSysColor(int index);
// A solid brush of that colour, made once per index and kept for the process: callers do not
// delete it. Null for an index of no system colour.
HBRUSH GetSysColorBrush(int index);

struct HMONITOR__;
typedef HMONITOR__* HMONITOR;

#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u
#define MONITORINFOF_PRIMARY 0x00000001u

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

// The monitor the point lies on; for a point on none, the nearest (or primary) one, or null.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
