// The winsock area of the platform layer: completion ports and, built on them, the sockets.
#pragma once

#include "Platform/winsock/CompletionPort.h"
#include "Platform/winsock/Overlapped.h"
#include "Platform/winsock/Sockets.h"
#include "Platform/winsock/WinsockTypes.h"
