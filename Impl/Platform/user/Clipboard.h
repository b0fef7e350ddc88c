// The clipboard of the user's session: a bitmap (CF_BITMAP) and a wide text (CF_UNICODETEXT, a
// global memory block, also read as CF_TEXT). One thread at a time has it open; what is set on it belongs to it until
// it is emptied, and its owner then frees it. Headless it lives in this process; with a display,
// on the display's thread, what is set is offered to the other programs of the desktop and what
// is read comes from the desktop's clipboard, another program's text or picture included.
#pragma once

#include "Platform/user/UserTypes.h"

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_UNICODETEXT 13u

#define ERROR_CLIPBOARD_NOT_OPEN 1418u

// FALSE (ERROR_ACCESS_DENIED) while another thread has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while open: frees what it holds and makes the opener's window its owner.
BOOL EmptyClipboard();
// Only while open: CF_BITMAP takes an HBITMAP, CF_UNICODETEXT an HGLOBAL holding NUL-ended wide
// text; the clipboard frees what it replaces. Returns the data, null on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Only while open: the data of the format, still the clipboard's; null when there is none.
// CF_TEXT is the text in the ANSI code page (UTF-8), made from CF_UNICODETEXT.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
