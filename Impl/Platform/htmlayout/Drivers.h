// Input for tests and tools: what a user's mouse and keyboard do to a page, given by element
// instead of by screen point, through the same handlers, phases and built-in actions as input
// from the window. Each returns false, and does nothing, for a dead or disabled element.
#pragma once

#include <string>

#include "Platform/htmlayout/HTMLayoutTypes.h"

namespace Platform {
namespace HtmlDriver {

// MOUSE_DOWN, MOUSE_UP and MOUSE_CLICK of the main button on the element.
bool Click(HELEMENT he);
// A drag with the main button: MOUSE_DOWN on `dragged`, MOUSE_UP on `target`, then MOUSE_UP |
// DRAGGING on `target` with `dragged` as the dragged element.
bool Drag(HELEMENT dragged, HELEMENT target);
// A click, then MOUSE_DCLICK and MOUSE_UP.
bool DoubleClick(HELEMENT he);
// MOUSE_DOWN and MOUSE_UP of the right button (context menus).
bool RightClick(HELEMENT he);
// Focuses the edit (a click), puts the caret at the end of its text and types each character
// (KEY_CHAR).
bool TypeText(HELEMENT edit, const std::wstring& text);
// Opens the option's dropdown when it has a closed one, then clicks the option.
bool ChooseOption(HELEMENT option);
// Clicks a menu item.
bool ChooseMenuItem(HELEMENT item);
// KEY_DOWN and KEY_UP of a virtual key on the element.
bool PressKey(HELEMENT target, UINT virtualKey, UINT altState = 0);
// The same on the window's focused element (else its root).
bool PressKey(HWND window, UINT virtualKey, UINT altState = 0);

}  // namespace HtmlDriver
}  // namespace Platform
