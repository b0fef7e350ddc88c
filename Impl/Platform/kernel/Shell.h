// The shell's "open" (also the default verb, null or empty). A program file is started with the
// parameters split by the Windows rules; a document, a folder or an http, https, mailto or file
// address is handed to the desktop's handler ("xdg-open" from PATH) as one argument and not waited
// for. Nothing is ever run through a command shell. Other verbs and other address schemes have no
// association here.
#pragma once

#include "Platform/kernel/WinTypes.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

#define ERROR_NO_ASSOCIATION 1155u

// Above 32 when the program or the handler started, else an SE_ERR_ number; the last error is set
// either way (ERROR_SUCCESS, or the Windows error behind the failure).
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);
