// Menus: pop-up menus built item by item, with sub-menus, separators and grey and check states,
// shown by TrackPopupMenu. With a display the menu is a GTK menu at the given screen point (the
// pointer's, as callers pass it); headless, or while a test's dialog hook is installed, the hook
// plays the user: it gets a request of kind L"TrackPopupMenu" with the menu (MenuItems reads it)
// and answers the chosen command, 0 for none. A grey, disabled or unknown command is not chosen.
// The chosen command is posted to the owner as WM_COMMAND, or returned with TPM_RETURNCMD. An owner
// that shows on no screen (a hidden window) gets its menu at the point over the whole screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_LEFTALIGN 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

HMENU CreatePopupMenu();
HMENU CreateMenu();
// With MF_POPUP, `item` is the sub-menu, which the menu then owns.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// The previous state (MF_GRAYED, MF_DISABLED), or -1 for no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The previous check state (MF_CHECKED or 0), or -1 for no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's state flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP), or -1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Also destroys its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Without TPM_RETURNCMD: TRUE when shown. With it: the chosen command, 0 for none.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

// The window's system menu: Restore, Minimize and Maximize as its caption boxes allow, and Close,
// made on the first call; a program may add its own items (their commands come as WM_SYSCOMMAND).
// With revert TRUE the window's changed menu is dropped and null returned.
HMENU GetSystemMenu(HWND window, BOOL revert);

namespace Platform {

// Shows the window's system menu at the screen point and sends the chosen command to the window
// as WM_SYSCOMMAND; Restore and Minimize are grey where they would change nothing.
void TrackSystemMenu(HWND window, POINT screen);

struct MenuItem {
  UINT id;  // 0 for a separator and a sub-menu
  std::wstring text;
  UINT state;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  HMENU popup;
};

std::vector<MenuItem> MenuItems(HMENU menu);

// A menu copied with its sub-menus, alive after the menu itself is gone.
struct MenuCopy {
  MenuItem item;  // its popup handle is the destroyed one's: only its children count
  std::vector<MenuCopy> children;
};

std::vector<MenuCopy> CopyMenu(HMENU menu);
// Runs `ask` on this thread with the menus tracked for `owner` caught instead of shown: the first
// is copied and nothing is chosen from it. Empty when `ask` tracked none.
std::vector<MenuCopy> CaptureMenu(HWND owner, const std::function<void()>& ask);

namespace user {

// The GTK menu (DisplayMenu.cpp): the chosen command, 0 when the menu closed without one.
UINT TrackDisplayMenu(HMENU menu, int x, int y, HWND owner);
using DisplayMenuChosen = void (*)(UINT command, void* data);
// Display's thread only: a GTK menu (a GtkMenu, floating) of the items, whose chosen item calls
// `chosen` with its command.
void* NewDisplayMenu(const std::vector<MenuCopy>& items, DisplayMenuChosen chosen, void* data);

}  // namespace user
}  // namespace Platform
