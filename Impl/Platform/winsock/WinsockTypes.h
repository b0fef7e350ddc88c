// Socket handles as the code above the layer holds them.
#pragma once

#include "Platform/kernel/WinTypes.h"

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET (~static_cast<SOCKET>(0))
#define SOCKET_ERROR (-1)
