// Inside the platform layer: where the screen's pixels come from. The window system installs the
// source (the X screen, or the headless desktop its windows make); a context of the screen reads
// through it when copied from.
#pragma once

#include "Platform/gdi/Gdi.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Platform {

struct ScreenSource {
  // The screen's size in pixels.
  SIZE (*size)();
  // A new RGB24 image of that rectangle of the screen (parts off the screen black), or null.
  cairo_surface_t* (*grab)(const RECT& area);
  // What was drawn on that rectangle of the screen: `after` is what shows now where `before`
  // showed; pixels alike in both stay as they are.
  void (*put)(const RECT& area, cairo_surface_t* before, cairo_surface_t* after);
};

// From any thread; the source's functions are called from any thread too.
void SetScreenSource(const ScreenSource& source);

// A context of the screen limited to `area` (a window's rectangle in screen co-ordinates): copies
// from its (0, 0) read the screen at the area's top left.
HDC CreateScreenDC(const RECT& area);

// Drawing on a screen context: a new surface holding what the context's part of the screen shows,
// null when the screen cannot be read or `dc` is no screen context. Drawn on, it goes back to the
// screen with EndScreenDrawing (nothing happens for another surface).
cairo_surface_t* BeginScreenDrawing(HDC dc);
void EndScreenDrawing(cairo_surface_t* surface);

// The surface of a bitmap, null for another object.
cairo_surface_t* BitmapSurface(HBITMAP bitmap);

}  // namespace Platform
