// The standard edit control, class "EDIT": plain text in one font, typed through WM_CHAR
// (characters, Backspace, Enter in a multi-line box), read and set as the window text, its lines
// wrapped at the box's width in a multi-line box, painted on the client's theme (a password box
// shows bullets). A multi-line box keeps line breaks as "\r\n"; setting the text puts the caret
// after it.
#pragma once

#include "Platform/user/Messages.h"
#include "Platform/user/RichEdit.h"

#define WC_EDITW L"Edit"

// As the dialog templates spell it.
#define ES_PASSWORD 0x20L

#define EM_SCROLLCARET 0x00B7u
#define EM_LINEINDEX 0x00BBu
#define EM_LIMITTEXT 0x00C5u
