// Text and number settings under one key of the current user, and the automatic start of a
// program at log-on. Each function opens the key, does its one operation and closes it again;
// all return 1 on success and 0 on failure (a null name or text is a failure).
#pragma once

// The program key becomes "Software\<name>"; null gives "Software\Kivo3". Until it is set the
// functions work on the root of the current user's hive.
void SetRegistryAppKey(const wchar_t* name);
int WriteRegistryString(const wchar_t* valueName, const wchar_t* text);
int WriteRegistryInt(const wchar_t* valueName, int value);
// `buffer` holds 130 characters: a text of up to 129 is copied with its terminator; a longer
// one fails and leaves the buffer as it was.
int ReadRegistryString(const wchar_t* valueName, wchar_t* buffer);
// The text as a decimal number ("12abc" gives 12, a text without digits 0).
int ReadRegistryInt(const wchar_t* valueName, int* value);
int DeleteRegistryValue(const wchar_t* valueName);
// The value under the current user's Run key. The command line is the program's path, stored
// between quotes (unless it already starts with one) so that a path with spaces cannot be taken
// for another program.
int SetAutoRun(const wchar_t* valueName, const wchar_t* commandLine);
int RemoveAutoRun(const wchar_t* valueName);
