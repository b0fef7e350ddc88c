// Message boxes shown on the display (for MessageBoxW without a test's hook).
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// The window role a box shows with on the screen (WM_WINDOW_ROLE), by which programs find it.
constexpr const char kMessageBoxRole[] = "MessageBox";

// Whether the calling thread can show a box on the display: it is the display's thread, or no
// thread has the display yet and this one opens the screen the program was given.
bool CanShowDisplayMessageBox();
// Shows the box and waits for the person's answer (IDOK, IDCANCEL, IDYES...); the thread's
// messages go on being dispatched meanwhile. Display's thread only.
int ShowDisplayMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace user
}  // namespace Platform
