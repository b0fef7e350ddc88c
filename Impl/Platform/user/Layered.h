// Fading and translucent windows. The display shows no animation: AnimateWindow shows or hides at
// once, and a layered window keeps the opacity it was given for whoever asks.
#pragma once

#include "Platform/user/UserTypes.h"

#define AW_HIDE 0x00010000u
#define AW_BLEND 0x00080000u
#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

// FALSE for a window that does not exist.
BOOL AnimateWindow(HWND window, DWORD milliseconds, DWORD flags);
// FALSE unless the window has WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);
