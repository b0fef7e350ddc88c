// The user's language as a Windows language identifier, from the locale environment
// (LC_ALL, LC_MESSAGES, LANG): zh_CN 2052, zh_TW/zh_HK/zh_MO 1028, en 1033, ja 1041, de 1031 ...;
// "C", "POSIX" or nothing set reads as 1033.
#pragma once

#include "Platform/kernel/WinTypes.h"

typedef WORD LANGID;

LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
