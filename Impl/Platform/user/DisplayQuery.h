// Inside the window system: the query about what a shown window's pages lay out where, which the
// display answers through X properties of the window's native window when the environment asks
// for it (TESSEL_DISPLAY_QUERY=1), so that a test driving the client by X input finds what to
// click. The client writes a selector into the property _TESSEL_QUERY; the display answers in
// _TESSEL_ANSWER with "<selector>=<x> <y> <width> <height> <text>" (the screen box and the text
// of the first shown element that matches, in the window's pages or its child windows'), or
// "<selector>=" for none.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// Display's thread only: the native window (a GtkWidget) answers the query for `window` when the
// environment asks for it.
void WatchDisplayQuery(void* nativeWindow, HWND window);

}  // namespace user
}  // namespace Platform
