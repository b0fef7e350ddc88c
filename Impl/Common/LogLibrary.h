// The operations of a log library, as the client binds them by name ("InitialLog", "WriteLog",
// "FinallyLog"). Texts are wide and NUL-terminated; the library must take concurrent WriteLog
// calls from any thread. Results are informative only: the client does not look at them.
#pragma once

#include "Platform/kernel/WinTypes.h"

extern "C" {
typedef BOOL (*InitialLogProc)(const wchar_t* parameter);
typedef BOOL (*WriteLogProc)(int level, const wchar_t* function, const wchar_t* text);
typedef BOOL (*FinallyLogProc)();
}
