// The mouse cursor: system cursors by their IDC_ numbers, cursors of a module's resources, the
// one current cursor (SetCursor, GetCursor) and WM_SETCURSOR, which the window under the pointer
// is sent before each mouse message while no window has captured the mouse. Headless the cursor
// is only kept; on a display the windows of the display's thread show it, and a window that
// captures the mouse holds the pointer (and shows the cursor) over the whole screen.
#pragma once

#include "Platform/resources/Resources.h"
#include "Platform/user/UserTypes.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// With a null module and an IDC_ number: the system cursor, the same shared handle every time
// (null for an unknown number). Otherwise the module's cursor resource (Platform::
// LoadCursorResource), also shared: loaded once per module and name, never freed.
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
// Frees a cursor of one's own (LoadImageW without LR_SHARED); shared cursors stay. A destroyed
// current cursor leaves no cursor current.
BOOL DestroyCursor(HCURSOR cursor);
// Makes `cursor` the current cursor (null: none shows) and gives the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace Platform {

// A cursor resource of the module: type "cur", a cursor file whose first image is a PNG (the
// resource library's cursors are made so), its hot spot from the file. Null when the module has
// none or its data is not such a file; the caller's to destroy.
HCURSOR LoadCursorResource(HMODULE module, LPCWSTR name);
// The cursor's hot spot; false for a null handle.
bool CursorHotSpot(HCURSOR cursor, POINT* hotSpot);
// A system cursor's IDC_ number, 0 for another cursor.
WORD SystemCursorId(HCURSOR cursor);

}  // namespace Platform
