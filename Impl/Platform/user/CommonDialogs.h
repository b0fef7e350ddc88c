// The common file dialogs and the shell's folder picker. No dialog is drawn here: a test (or a
// front end) installs a hook that chooses the file or folder and sees what was asked; without
// one the dialog is cancelled, as a user closing it would.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/user/UserTypes.h"

#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_SHOWHELP 0x00000010u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u

#define BIF_RETURNONLYFSDIRS 0x00000001u
#define BIF_NONEWFOLDERBUTTON 0x00000200u

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;  // pairs of NUL-ended texts (name, patterns), a second NUL after the last
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPWSTR lpstrFile;    // in: the initial name; out: the chosen path
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

// FALSE when cancelled, or when the chosen path does not fit lpstrFile.
BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog);
BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog);

struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOW {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPWSTR pszDisplayName;  // MAX_PATH characters: the chosen folder's own name
  LPCWSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
typedef BROWSEINFOW* LPBROWSEINFOW;

// The chosen folder's item list (free it with ILFree), null when cancelled.
LPITEMIDLIST SHBrowseForFolderW(LPBROWSEINFOW info);
// The folder's path into `path` (MAX_PATH characters).
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
void ILFree(LPITEMIDLIST list);

namespace Platform {

struct FileDialogRequest {
  std::wstring kind;  // L"GetOpenFileName", L"GetSaveFileName" or L"SHBrowseForFolder"
  HWND owner;
  std::wstring title;
  std::wstring initial;  // the initial file name (file dialogs)
  std::vector<std::pair<std::wstring, std::wstring>> filters;  // name and patterns, in order
  DWORD filterIndex;
  DWORD flags;
};

// True with the chosen path; false for a cancelled dialog.
using FileDialogHook = std::function<bool(const FileDialogRequest&, std::wstring& chosen)>;

// Installs the process's hook (an empty one removes it).
void SetFileDialogHook(FileDialogHook hook);

class ScopedFileDialogHook {
 public:
  explicit ScopedFileDialogHook(FileDialogHook hook) { SetFileDialogHook(std::move(hook)); }
  ~ScopedFileDialogHook() { SetFileDialogHook(nullptr); }
  ScopedFileDialogHook(const ScopedFileDialogHook&) = delete;
  ScopedFileDialogHook& operator=(const ScopedFileDialogHook&) = delete;
};

}  // namespace Platform
