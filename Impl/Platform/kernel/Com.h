// COM apartments of a thread. Nothing here hosts objects yet; the calls keep the per-thread count
// that CoInitialize and CoUninitialize pair on Windows, so threads set up and tear down the same way.
#pragma once

#include "Platform/kernel/Folders.h"  // HRESULT, S_OK, S_FALSE
#include "Platform/kernel/WinTypes.h"

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

// S_OK for the thread's first initialisation, S_FALSE when it was initialised already.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();
