// Painting. A window paints itself while it handles WM_PAINT, on the cairo context that the
// display (or a snapshot) hands it for that message, with its client area's top left at the
// context's origin; child windows are painted after their parent, each at its place.
#pragma once

#include <string>

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

typedef struct _cairo cairo_t;

// Only for a window of the calling thread: a memory context holding a snapshot of what the window
// shows, its whole rectangle; give it back with ReleaseDC.
HDC GetWindowDC(HWND window);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
// While WM_PAINT is handled: a context of the client area (the whole of it is the update
// rectangle) whose pixels reach the window at EndPaint. Outside WM_PAINT they reach nothing.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

namespace Platform {

// While the calling thread's window handles WM_PAINT sent by PaintWindow: the context to paint
// on; null otherwise.
cairo_t* PaintContext();
// Paints a window of the calling thread and its visible children on `cr`: the class background
// (COLOR_WINDOW + 1 is white), then WM_PAINT, then each child in z-order.
void PaintWindow(HWND window, cairo_t* cr);
// Writes what the window shows as a PNG file of its client size (a window of another thread,
// or one of no size, gives false).
bool RenderWindowToPng(HWND window, const std::wstring& path);

}  // namespace Platform
