// The classroom client's receiver of printed files: a top-level window of the user's own
// programs, found by its class alone, told the path by a synchronous WM_COPYDATA.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

extern const wchar_t kClassroomReceiver[];  // "WQ-PD Classroom"
extern const wchar_t kAssistantReceiver[];  // "WQ-PD Assistant"

// Sends the path (UTF-8, its terminating NUL counted in cbData) with dwData 0 to the window of
// the class; false when no window has it. `sender` travels as wParam.
bool NotifyReceiverWindow(const wchar_t* className, const std::wstring& path, HWND sender);
