// Fading and translucent windows. AnimateWindow does not wait for its animation, which runs on
// the window thread's timers (so on the platform clock, which a test may drive by hand): the
// window shows at once and hides at the end. A window on show that is being destroyed may still hide
// animated from its WM_DESTROY: the window is gone at once, and the display plays its picture out.
// A layered window shows with the opacity it was given.
#pragma once

#include "Platform/user/UserTypes.h"

#define AW_CENTER 0x00000010u
#define AW_HIDE 0x00010000u
#define AW_ACTIVATE 0x00020000u
#define AW_BLEND 0x00080000u
#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

// AW_BLEND fades, AW_CENTER grows from the centre or, with AW_HIDE, shrinks into it; other kinds
// only take their time. FALSE for a window of another thread, for showing a visible window or
// hiding a hidden one (other than one on show when its destruction began), and for fading a child
// window. A new animation replaces a running one.
BOOL AnimateWindow(HWND window, DWORD milliseconds, DWORD flags);
// FALSE unless the window has WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

namespace Platform {

// The opacity the window shows with now: its layered alpha, in the part a fade has reached.
BYTE ShownOpacity(HWND window);

}  // namespace Platform
