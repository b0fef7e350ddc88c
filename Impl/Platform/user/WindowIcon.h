// Window icons: a picture of the resource library (PNG or SVG, GDK reads either) as an HICON. A
// top-level window shows its WM_SETICON big icon as its native window's icon; WM_GETICON gives the
// big icon back for ICON_BIG and ICON_SMALL2 (the small one made from it), none for ICON_SMALL.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2

namespace Platform {

// The icon resource `name` of the module (null: the program's own): the resource of that name of
// type "png", else "svg", else "ico". Null when there is none; the caller frees it with DestroyIcon.
HICON LoadIconResource(HMODULE module, LPCWSTR name);
// The picture's bytes, as read.
const std::string* IconBytes(HICON icon);

}  // namespace Platform

BOOL DestroyIcon(HICON icon);
