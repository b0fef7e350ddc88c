// The record of an HTML command: what a click on a page element sends to the window of its page
// (message WM_HTMLCOMMAND, wParam the kind, lParam the record). The record belongs to the sender
// and lives only while the message is being sent.
#pragma once

#include "Platform/htmlayout/HTMLayoutTypes.h"

#define WM_HTMLCOMMAND 1124u

enum HtmlCommandKind {
  HTMLCMD_COMMAND = 1,        // an element with the stock "command" behaviour
  HTMLCMD_BUTTON_CLICK = 3,
  HTMLCMD_MENU_ITEM = 4,
  HTMLCMD_POPUP_REQUEST = 5,
  HTMLCMD_BUTTON_PRESS = 6,
};

#define HTML_COMMAND_ID_LENGTH 2048

struct HtmlCommandRecord {
  HWND window;      // the window that receives the command
  int controlId;    // its GetDlgCtrlID
  int code;         // HtmlCommandKind
  wchar_t id[HTML_COMMAND_ID_LENGTH];  // the element's "id", cut to fit with its terminating zero
  HELEMENT element;
};

// Fills a record (zeroed first) for `element` and sends it to the window of the element's page.
// Returns the window's answer; 0 without sending when the element has no "id" or no window.
LRESULT SendHtmlCommandRecord(HELEMENT element, int code);
