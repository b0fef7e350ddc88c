// Inside the window system: other programs' top-level X windows as window handles of the table,
// read through the X screen's own connection.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// Takes the lock: the handle for that X window, the same one while the window lives.
HWND ForeignHandle(unsigned long xWindow);
// Takes the lock: the X window a handle stands for, 0 when it is not another program's window.
unsigned long ForeignWindowOf(HWND window);
// The X window of a foreign handle that still lives; a handle whose window has gone is dropped
// from the table (0 then, as for handles that are not foreign).
unsigned long LiveForeignWindow(HWND window);

}  // namespace user
}  // namespace Platform
