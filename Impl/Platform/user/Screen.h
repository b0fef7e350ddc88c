// The screen as copies from it see it: `GetDC(nullptr)`, the desktop window's context and
// `CreateDCW(L"DISPLAY", ...)`, of the size GetSystemMetrics(SM_CXSCREEN, SM_CYSCREEN) reports.
// With an X screen (DISPLAY names one that opens) it is the root window's pixels, other programs'
// windows included, read from any thread. Without one it is the desktop this process's windows
// make: the desktop picture with the calling thread's shown top-level windows over it, bottom
// first, each as it paints itself. What is drawn on a screen context lies over either until drawn
// back; on an X screen it shows there too, over every window, for everyone to see.
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

// The desktop window: its rectangle is the screen, its context reads the screen.
HWND GetDesktopWindow();

namespace Platform {

// Without an X screen: the picture under the windows, at the screen's top left (a copy is kept;
// null brings back the plain desktop colour).
void SetDesktopPicture(HBITMAP picture);

}  // namespace Platform
