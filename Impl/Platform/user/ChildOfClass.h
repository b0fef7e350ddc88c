// The first window below a parent, at any depth, of a window class, letter case aside: how a host
// finds the window another component put inside one of its own.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {

HWND ChildOfClass(HWND parent, const wchar_t* windowClass);

}  // namespace Platform
