// The kernel area of the platform layer: what the programs use of the system's kernel services.
#pragma once

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Com.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/kernel/Threads.h"
#include "Platform/kernel/WinTypes.h"
