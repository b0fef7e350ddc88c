// Files and folders by path, the directory search, and C runtime streams opened by a wide path.
// Files and folders that the programs create are their user's alone (files 0600, folders 0700):
// they hold settings, logs, messages and other user data.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Platform/kernel/WinTypes.h"

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
// A symbolic link, reported with the attributes of what it points at, as Windows reports a junction.
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

#define COPY_FILE_FAIL_IF_EXISTS 0x00000001u
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
#define ERROR_NOT_SAME_DEVICE 17u
#define PROGRESS_CONTINUE 0u
#define PROGRESS_CANCEL 1u
#define PROGRESS_STOP 2u
#define PROGRESS_QUIET 3u
#define CALLBACK_CHUNK_FINISHED 0u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_REQUEST_ABORTED 1235u

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

// Byte counts are 64-bit integers here where Windows passes LARGE_INTEGER.
typedef DWORD (*LPPROGRESS_ROUTINE)(LONGLONG totalSize, LONGLONG transferred, LONGLONG streamSize,
                                    LONGLONG streamTransferred, DWORD streamNumber, DWORD reason,
                                    HANDLE source, HANDLE destination, LPVOID data);

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
BOOL CopyFileW(LPCWSTR source, LPCWSTR destination, BOOL failIfExists);
// The destination is written under a temporary name and renamed into place, so a cancelled or
// failed copy leaves no half file. `cancel` (when given) is read between chunks.
BOOL CopyFileExW(LPCWSTR source, LPCWSTR destination, LPPROGRESS_ROUTINE progress, LPVOID data,
                 BOOL* cancel, DWORD flags);
// Within one file system the move is atomic: readers see the old file or the new one. With
// MOVEFILE_COPY_ALLOWED a move to another file system copies (as CopyFileExW, replacing only with
// MOVEFILE_REPLACE_EXISTING) and then deletes the original. With MOVEFILE_WRITE_THROUGH it returns
// once the file's contents and the move are on the disk (a renamed file of unsynced pages could
// otherwise come back empty after a crash).
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR destination, DWORD flags);
DWORD GetFileAttributesW(LPCWSTR path);
// The 8.3 short form of a path is the path itself; 0 (last error 2) when it does not exist.
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size);

// The pattern's last component may hold '*' and '?', matched without ASCII case as on Windows;
// "*.*" matches every name. "." and ".." are listed like every entry of a folder.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

// The C runtime's stream on a wide path; modes as fopen ("rb", "wb+", "a"..., "wbx" to create a
// new file only).
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
// The C runtime's descriptor calls: the descriptor of a stream; a file grown to `size` bytes
// with its room taken on the disk at once (not left to be found at a later write), or cut to it;
// the file's data written through to the disk. 0 or an errno value; -1 and errno for _commit.
int _fileno(FILE* stream);
int _chsize_s(int fd, int64_t size);
int _commit(int fd);
