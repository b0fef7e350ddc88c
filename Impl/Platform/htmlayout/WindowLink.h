// What the engine needs of the window system: its host window's parent for notifications without
// a callback, the child windows of widgets, and a wake-up for posted events.
#pragma once

#include "Platform/htmlayout/HTMLayoutTypes.h"

namespace Platform {
namespace Html {

// WM_NOTIFY to the parent of `window`; 0 without one.
LRESULT NotifyParent(HWND window, NMHDR& header);
// The control id of `window` (GetDlgCtrlID).
UINT_PTR ControlIdOf(HWND window);
// SendMessageW; 0 for a window that does not exist.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PlaceControl(HWND control, const RECT& rect);
// Shows (without activating) or hides the widget's window.
void ShowControl(HWND control, bool shown);
void DestroyControlWindow(HWND control);
// The size of the window's client area; 0 by 0 for no window.
SIZE ClientSize(HWND window);
// Whether the window belongs to the calling thread.
bool OwnedHere(HWND window);
// Asks for the window to be painted again.
void Repaint(HWND window);
// Makes `window` run its engine's posted events from its message loop.
void WakeForPosted(HWND window);

}  // namespace Html
}  // namespace Platform
