// Inside the platform layer: the pixels behind a memory device context, so the window system can
// paint a window into one (GetWindowDC).
#pragma once

#include "Platform/gdi/Gdi.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Platform {

// The surface of the bitmap selected into a memory context; null for the screen's context or a
// handle that is no context.
cairo_surface_t* DeviceSurface(HDC dc);
// A copy of an image surface's pixels (RGB, no alpha) that the caller owns and destroys.
cairo_surface_t* CopyOfPixels(cairo_surface_t* source);

}  // namespace Platform
