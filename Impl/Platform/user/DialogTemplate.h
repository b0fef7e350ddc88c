// Dialog templates: a dialog's size, style, title and font with its items, each placed in dialog
// units, as tables in the program's own code. A program registers its tables by id once; the
// dialog classes find them by their IDD. Dialog units follow the template's font: horizontally a
// quarter, vertically an eighth of its average character cell (6 x 13 pixels for 8 points).
#pragma once

#include <vector>

#include "Platform/user/UserTypes.h"

// Styles of the dialogs and the controls their templates hold.
#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L
#define DS_SHELLFONT 0x48L
#define BS_PUSHBUTTON 0x0L
#define BS_DEFPUSHBUTTON 0x1L
#define BS_GROUPBOX 0x7L
#define BS_TYPEMASK 0xFL
#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_ICON 0x3L
#define SS_TYPEMASK 0x1FL
#define ES_LEFT 0x0L
#define ES_AUTOHSCROLL 0x80L
#define ES_PASSWORD 0x20L
#define ES_READONLY 0x800L
#define WS_GROUP 0x00020000u

// Control notifications (WM_COMMAND's high word) and messages.
#define BN_CLICKED 0
#define BM_CLICK 0x00F5u
#define STM_SETICON 0x0170u
#define STM_GETICON 0x0171u
#define DM_GETDEFID 0x0400u

namespace Platform {

struct DialogItem {
  int id;
  const wchar_t* className;  // "Button", "Static", "Edit", "SysListView32"...
  const wchar_t* text;
  short x, y, cx, cy;  // dialog units
  DWORD style;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  DWORD style;
  short cx, cy;  // dialog units
  const wchar_t* title;
  const wchar_t* font;
  WORD pointSize;
  std::vector<DialogItem> items;
};

// Keeps the table under `id` (the table lives as long as the program); false when the id is taken.
bool RegisterDialogTemplate(int id, const DialogTemplate* table);
const DialogTemplate* FindDialogTemplate(int id);
// The dialog's average character cell for its template's font, in pixels.
SIZE DialogBaseUnits(const DialogTemplate& table);

}  // namespace Platform

// Converts a rectangle of the dialog's units into its pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
