// Inside the window system: what an icon or cursor handle holds.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

struct HICON__ {
  std::string bytes;     // the picture as read (PNG, SVG...); empty for a system cursor
  POINT hotSpot{};       // cursors: the point of the picture that is the pointer's position
  WORD systemId = 0;     // a system cursor: its IDC_ number
  bool shared = false;   // handed out again on every load, never freed
  void* shown = nullptr; // the display's cursor made from it, on the display's thread
};

namespace Platform {
namespace user {

// An icon or cursor is freed: it stops being the current cursor; gives the display's cursor made
// from it, which the caller drops (DropDisplayCursor).
void* ForgetCursor(HICON icon);
// Display's thread only: the display's cursor for the current cursor, a reference of the
// caller's; a blank one while no cursor is current.
void* CurrentDisplayCursor();
// WM_SETCURSOR as the default window procedure answers it.
LRESULT DefaultSetCursor(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace user
}  // namespace Platform
