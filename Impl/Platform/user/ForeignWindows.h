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

// SetParent of a foreign handle: into `parent`, one of the calling thread's windows shown on the
// display (the X window is moved into the one that shows the parent's top-level window, at its
// place in the parent), or back to the desktop for null or the desktop window (the root, where
// it shows on the screen now). The previous parent, null with the last error on failure.
HWND SetForeignParent(HWND window, HWND parent);
// Before `window` goes: the foreign windows held in it or below it go back to the desktop, where
// they show now, so their X windows do not go with ours.
void ReleaseForeignBelow(HWND window);
// The windows below the top-level window `root` moved, showed or hid: the foreign windows they
// hold follow (hidden while a window above them is, shown again with it).
void FollowForeignParents(HWND root);
// For a held foreign handle: where its parent's client area lies in the X window that holds it
// (what SetWindowPos places it from); (0, 0) on the desktop.
POINT ForeignOrigin(HWND window);
// GWL_STYLE, GWL_EXSTYLE and GWLP_USERDATA of a foreign handle, kept in its record (WS_VISIBLE
// read from its X window): true with the previous value; false for other handles or indexes.
bool AccessForeignLong(HWND window, int index, const LONG_PTR* value, LONG_PTR* previous);

}  // namespace user
}  // namespace Platform
