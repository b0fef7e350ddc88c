// The window a shown pop-up (a menu, a select's list) has of its own: a top-level window without
// a frame, owned by its page's top-level window and above it, in no task bar, never activated,
// holding the thread's mouse capture while it shows. Its engine paints the pop-up into it and
// takes its mouse messages; keys stay with the owner, whose engine gives them to the pop-up.
#pragma once

#include "Platform/htmlayout/HTMLayoutTypes.h"

namespace Platform {
namespace Html {

class Engine;

// Opens the window at a rectangle of the screen; null when it cannot be made.
HWND OpenPopupWindow(Engine* engine, HWND page, const RECT& screen);
void MovePopupWindow(HWND popup, const RECT& screen);
// Closes the window; the capture goes to `next` (the pop-up shown under it), or is released.
void ClosePopupWindow(HWND popup, HWND next);
RECT ScreenRectOf(HWND window);
POINT ClientToScreenPoint(HWND window, POINT point);
// The part of the screen pop-ups stay inside.
RECT PopupArea();

// Where a pop-up of this size goes for an anchor's screen rectangle: below it (`beside`: to its
// right, as a submenu of a menu item), flipped above (to the left) where that side has no room,
// and kept inside `area`.
RECT PlacePopup(const RECT& anchor, SIZE size, bool beside, const RECT& area);

}  // namespace Html
}  // namespace Platform
