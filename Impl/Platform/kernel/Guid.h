// New GUIDs (random, version 4), as CoCreateGuid hands them out.
#pragma once

#include "Platform/kernel/Folders.h"  // HRESULT, S_OK, E_FAIL
#include "Platform/kernel/WinTypes.h"

// E_FAIL when the system's random source cannot be read; the GUID is then left as it was.
HRESULT CoCreateGuid(GUID* guid);
