// Whether the machine is on a network: an interface other than loopback that is up and running
// with an address. There is no modem or proxy configuration here.
#pragma once

#include "Platform/kernel/WinTypes.h"

#define INTERNET_CONNECTION_LAN 0x02u

// TRUE with INTERNET_CONNECTION_LAN in `flags` and the interface's name in `name` (when given),
// FALSE with 0 when no interface qualifies.
BOOL InternetGetConnectedStateExW(LPDWORD flags, LPWSTR name, DWORD nameLength, DWORD reserved);
