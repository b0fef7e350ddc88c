// A window's shape: the region of it that shows and takes the mouse, in window coordinates. With
// the display, the native window gets the same shape and input mask.
#pragma once

#include "Platform/gdi/Regions.h"
#include "Platform/user/UserTypes.h"

// The window owns `region` from then on (the caller must not delete or change it) and deletes the
// one it had; null gives the whole window back.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's region into `region`: its kind, RGN_ERROR when the window has none.
int GetWindowRgn(HWND window, HRGN region);
