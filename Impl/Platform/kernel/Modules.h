// Dynamic libraries and the names of modules and programs. Configured and specified names keep
// their Windows spelling; MapModuleName turns them into the file names of this system in one place.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

// A name without a folder is looked up in the program's folder first, then by the system's rules.
// A missing library gives null (last error 126); a missing export gives null (127).
HMODULE LoadLibraryW(LPCWSTR name);
HMODULE LoadLibraryA(LPCSTR name);
// `name` may be an ordinal (a number below 0x10000 in place of the text): a library that is bound
// by ordinal exports the null-terminated table of its export names `ExportsByOrdinal`, ordinal 1
// first, and the name at that place is looked up.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace Platform {

// "X.dll" -> "libX.so", "X.exe" -> "X", "X.bat" -> "X.sh" (extension compared without case);
// any folder part is kept; other names are returned as they are.
std::wstring MapModuleName(const std::wstring& name);
// The mapped name as a file path: a name without a folder is taken from the program's folder.
std::wstring ResolveProgramPath(const std::wstring& name);
// Path of a library loaded with LoadLibraryW, empty for an unknown handle.
std::wstring LoadedModulePath(HMODULE module);

}  // namespace Platform
