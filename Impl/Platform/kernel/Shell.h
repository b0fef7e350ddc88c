// The shell's "open" of a program file: the program is started with the parameters split by the
// Windows rules (never through a shell). Other verbs and files that are not programs are not
// opened here.
#pragma once

#include "Platform/kernel/WinTypes.h"

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// Above 32 when the program started, else an SE_ERR_ number.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);
