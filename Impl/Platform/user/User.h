// The user area of the platform layer: window classes, windows, message queues and loops,
// timers, input state, message boxes and system settings. Headless: windows exist, receive and
// answer messages; top-level windows are reachable from the user's other processes.
#pragma once

#include "Platform/user/Cursor.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/LastInput.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Paint.h"
#include "Platform/user/QueueWait.h"
#include "Platform/user/Rects.h"
#include "Platform/user/Screen.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/UserTypes.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowAttention.h"
#include "Platform/user/WindowIcon.h"
