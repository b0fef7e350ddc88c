// The state of the keyboard and the mouse as the calling thread's messages left it: a key is
// down from the WM_KEYDOWN that the thread's message loop dispatched until its WM_KEYUP; the
// cursor is where the last dispatched mouse message was.
#pragma once

#include "Platform/user/UserTypes.h"

// The high bit set while the key is down.
SHORT GetKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor to a point of the screen (on a display, the desktop's pointer too).
BOOL SetCursorPos(int x, int y);
// Confines the cursor to a rectangle of screen coordinates (kept as state; the desktop's pointer
// is not grabbed), or frees it with null. GetClipCursor gives the confining rectangle, the whole
// screen when it is free.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);

namespace Platform {

// Called for every dispatched message.
void NoteInputState(const MSG& message);
// For a test that plays the keyboard without a loop: the key is held (or let go).
void SetKeyHeld(int virtualKey, bool held);

}  // namespace Platform
