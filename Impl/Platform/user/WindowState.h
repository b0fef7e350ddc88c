// What a window shows and where, kept as data: rectangles, show state, enabled state, z-order,
// focus, capture and the foreground window. Changes send the messages code reacts to (WM_SIZE,
// WM_MOVE, WM_SHOWWINDOW, WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED).
#pragma once

#include "Platform/gdi/Regions.h"
#include "Platform/user/UserTypes.h"

// A window's rectangle is in screen coordinates; a child's position is given relative to its
// parent's client area, which here is the whole window.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Visible itself and every ancestor visible.
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL BringWindowToTop(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// Focus and capture belong to the calling thread's windows.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
// The region's pixels are repainted (with the rest of the window: the display redraws it whole).
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND window);
