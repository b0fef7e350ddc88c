// Settings files of sections and keys ("[section]", then "key=value" lines), read and written by
// the private-profile calls. Section and key names are compared without case; a file named
// without a folder lies in the Windows folder. Values are read with the spaces around them and a
// pair of quotes around them taken off. Files are UTF-8 text, written whole under a temporary
// name and renamed into place; they are their user's alone.
#pragma once

#include "Platform/kernel/WinTypes.h"

// The value, or `defaultValue` (null: empty) when the file, the section or the key is missing,
// copied into `buffer` of `size` characters and cut to size - 1. Returns the characters copied.
// Listing names (a null section or key) is not offered: the result is empty.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
// The value's leading decimal number: `defaultValue` when the key is missing, 0 for a value that
// does not begin with one or is below 0.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// Sets the key (the section and the file are made when missing); a null value removes the key, a
// null key the whole section. FALSE with the last error set when the file cannot be written, and
// ERROR_INVALID_PARAMETER for a name or value with a line break or a key with "=".
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
