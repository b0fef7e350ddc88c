// Dynamic libraries and the names of modules and programs. Configured and specified names keep
// their Windows spelling; MapModuleName turns them into the file names of this system in one place.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

// A name without a folder is looked up in the program's folder first, then by the system's rules.
// A missing library gives null (last error 126); a missing export gives null (127).
HMODULE LoadLibraryW(LPCWSTR name);
HMODULE LoadLibraryA(LPCSTR name);
// `name` is an export's name, or an ordinal in its low word (MAKEINTRESOURCEA), looked up in the
// library's ordinal table (TESSEL_ORDINAL_TABLE).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
BOOL FreeLibrary(HMODULE module);

// A library whose users bind its functions by ordinal defines its table with this name:
//   TESSEL_ORDINAL_TABLE(TESSEL_ORDINAL(1, Open), TESSEL_ORDINAL(2, Close), ...)
// Several ordinals may name one function.
struct OrdinalExport {
  WORD ordinal;
  FARPROC function;
};
// The table is reached through a function: every such library has one of that name, and a data
// object of one name in several loaded libraries would be one definition too many.
#define TESSEL_ORDINAL_TABLE(...)                                                              \
  extern "C" __attribute__((visibility("default"))) const OrdinalExport* TesselOrdinalTable() { \
    static const OrdinalExport table[] = {__VA_ARGS__, {0, nullptr}};                          \
    return table;                                                                              \
  }
// Through void(*)(), the one function type every other converts to without a warning.
#define TESSEL_ORDINAL(n, f) {n, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&f))}

namespace Platform {

// "X.dll" -> "libX.so", "X.exe" -> "X", "X.bat" -> "X.sh" (extension compared without case);
// any folder part is kept; other names are returned as they are.
std::wstring MapModuleName(const std::wstring& name);
// The mapped name as a file path: a name without a folder is taken from the program's folder.
std::wstring ResolveProgramPath(const std::wstring& name);
// Path of a library loaded with LoadLibraryW, empty for an unknown handle.
std::wstring LoadedModulePath(HMODULE module);

}  // namespace Platform
