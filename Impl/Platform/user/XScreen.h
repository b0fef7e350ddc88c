// Inside the window system: the X screen read through a connection of its own (Xlib, every call
// under one lock), so any thread may read it while GTK keeps its connection on the display's
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Platform {
namespace user {

// Whether DISPLAY names an X screen that opens.
bool HasXScreen();
// The root window's size; false without an X screen.
bool XScreenSize(SIZE* size);
// A new RGB24 image of `area` of the root window (its pixels as shown, other programs' windows
// included; parts off the screen black), or null without an X screen.
cairo_surface_t* GrabXScreen(const RECT& area);

// Other programs' windows, by X window id. The client window (the one that holds WM_STATE, or the
// root's child itself with no window manager) of the uppermost viewable top-level window at
// `point`, windows that bypass the window manager passed by; 0 when none or without an X screen.
unsigned long XClientWindowAt(const POINT& point);
// Whether the X window still exists.
bool XWindowAlive(unsigned long window);
// Its _NET_WM_NAME, or WM_NAME; false when it has gone.
bool XWindowTitle(unsigned long window, std::wstring* title);
// Its rectangle on the screen, border excluded; false when it has gone.
bool XWindowRect(unsigned long window, RECT* rect);
// Whether it and all its ancestors are mapped.
bool XWindowViewable(unsigned long window);
// Maps or unmaps it; false when it has gone.
bool XShowWindow(unsigned long window, bool show);
// Moves it (to `x`, `y` in its parent) and sizes it, either left as it is when not asked.
bool XPlaceWindow(unsigned long window, const POINT* at, const SIZE* size);
// Where its top left lies in its X parent; false when it has gone.
bool XWindowPlace(unsigned long window, POINT* at);
// Moves it under `parent` (the root for 0) with its top left at `at` there, shown as it was;
// false when it has gone.
bool XReparent(unsigned long window, unsigned long parent, const POINT& at);

// A pixel drawn on the screen, as 0xRRGGBB.
struct XScreenPixel {
  LONG x, y;
  uint32_t rgb;
};
// Shows exactly these pixels over every window of the X screen, to everyone, in a window of the
// connection's own that takes no input (none: nothing); replaces what it showed before.
void ShowXOverlay(const std::vector<XScreenPixel>& pixels);

}  // namespace user
}  // namespace Platform
