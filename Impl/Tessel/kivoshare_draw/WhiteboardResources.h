// The plug-in's own pictures, from the resource library "ResDll": loaded by the plug-in on first
// use (whatever the program loaded for its pages) and kept until the process ends.
#pragma once

#include <memory>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/user/Cursor.h"

// The bitmap resource of that name (shared, VGA colour) as a GDI+ bitmap; null when the library
// or the picture is missing.
std::unique_ptr<Gdiplus::Bitmap> LoadWhiteboardBitmap(const wchar_t* name);
// The cursor "PEN" shown while a shape is being drawn (shared: never to be destroyed); null when the
// library or the cursor is missing.
HCURSOR LoadPenCursor();
