// The program's location, path texts, and the user's folders. Folders are handed out with a
// trailing '/', created when missing; splitting functions accept '/' and '\' alike. The product
// folder of the client is "Quarne"; user id 0 stands for no user.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

extern const wchar_t kProductFolder[];

std::wstring GetModuleDirectory();
std::wstring GetModulePath();
// The program's file name, with and without its extension.
std::wstring GetModuleFileTitle();
std::wstring GetModuleTitle();

// The text after the last separator (the whole text without one).
std::wstring GetFileNameFromPath(const wchar_t* path);
// The text before the last separator; empty without one or when it is the first character.
std::wstring GetParentFolder(const wchar_t* path);
// The folder beside `folder` (with a trailing separator or none) whose name is its own with every
// `from` replaced by `to`; the folders above stay. With a trailing '/'.
std::wstring RenamedFolder(const std::wstring& folder, const std::wstring& from, const std::wstring& to);
// The text after the last dot, or the whole text without a dot.
std::wstring GetFileExtension(const wchar_t* path);
// The short form of the path, or the path itself.
std::wstring GetShortPath(const wchar_t* path);

// 1 when the path exists (file or folder).
int FileExists(const wchar_t* path);
// The file's size (32-bit), 0 when it does not exist.
DWORD GetFileLength(const wchar_t* path);
// Creates the folder and any missing parents; 1 when the folder exists afterwards.
int CreateFolderPath(const wchar_t* folder);
// Deletes the entries of `folder` (trailing separator) whose names start with `prefix` (every
// entry without one), sub-folders alike; symbolic links are deleted, never followed. With
// removeFolder the folder itself goes too, when it is then empty (the result tells).
int DeleteFolderContents(const wchar_t* folder, const wchar_t* prefix, int removeFolder);

// "<documents>/<product>/[<sub>/]", empty when the system has no documents folder.
std::wstring GetDocumentsFolder(const wchar_t* sub = nullptr, const wchar_t* product = kProductFolder);
// "<documents>/<product>/<user id>/[<sub>/]".
std::wstring GetUserDataFolder(int userId, const wchar_t* sub = nullptr, const wchar_t* product = kProductFolder);
// "<local application data>/Temp/[<sub>/]", or the folder Temp of the documents folder.
std::wstring GetTempFolder(const wchar_t* sub = nullptr);
// "<temp folder><prefix><tick count, 8 hex digits>.tmp"; the file is not created. The client's
// prefix is "wqpd", the updater's "WQPD-".
std::wstring MakeTempFilePath(const wchar_t* sub = nullptr, const wchar_t* prefix = L"wqpd");
