// Inside the window system: the X screen read through a connection of its own (Xlib, every call
// under one lock), so any thread may read it while GTK keeps its connection on the display's
// thread.
#pragma once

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

}  // namespace user
}  // namespace Platform
