// Message boxes shown on the display (for MessageBoxW without a test's hook).
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// The window role a box shows with on the screen (WM_WINDOW_ROLE), by which programs find it.
constexpr const char kMessageBoxRole[] = "MessageBox";

// Shows the box on the display, from any thread, and waits for the person's answer (IDOK,
// IDCANCEL, IDYES...) while the calling thread's messages go on being dispatched; a quit ends the
// wait as closing the box would, and is handed on. False, answering nothing, where no display can
// show it (none, or its thread has ended).
bool ShowDisplayMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type, int* answer);

}  // namespace user
}  // namespace Platform
