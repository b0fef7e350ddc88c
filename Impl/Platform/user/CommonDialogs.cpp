#include "Platform/user/CommonDialogs.h"

#include <cwchar>
#include <mutex>

#include "Platform/kernel/Files.h"

struct ITEMIDLIST {
  std::wstring path;
};

namespace Platform {
namespace {

std::mutex g_hookLock;
FileDialogHook g_hook;

bool Ask(const FileDialogRequest& request, std::wstring& chosen) {
  FileDialogHook hook;
  {
    std::lock_guard<std::mutex> guard(g_hookLock);
    hook = g_hook;
  }
  return hook && hook(request, chosen) && !chosen.empty();
}

std::vector<std::pair<std::wstring, std::wstring>> SplitFilters(LPCWSTR list) {
  std::vector<std::pair<std::wstring, std::wstring>> filters;
  while (list && *list) {
    std::wstring name = list;
    list += name.size() + 1;
    std::wstring patterns = list;
    list += patterns.size() + 1;
    filters.emplace_back(std::move(name), std::move(patterns));
  }
  return filters;
}

// The part of a path after its last separator.
size_t NameOffset(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

BOOL AskFileName(LPOPENFILENAMEW dialog, const wchar_t* kind) {
  if (!dialog || !dialog->lpstrFile || dialog->nMaxFile == 0) return FALSE;
  FileDialogRequest request{kind, dialog->hwndOwner, dialog->lpstrTitle ? dialog->lpstrTitle : L"",
                            dialog->lpstrFile, SplitFilters(dialog->lpstrFilter), dialog->nFilterIndex,
                            dialog->Flags};
  std::wstring chosen;
  if (!Ask(request, chosen) || chosen.size() >= dialog->nMaxFile) return FALSE;
  std::wcsncpy(dialog->lpstrFile, chosen.c_str(), dialog->nMaxFile);
  const size_t name = NameOffset(chosen);
  const size_t dot = chosen.rfind(L'.');
  dialog->nFileOffset = static_cast<WORD>(name);
  dialog->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > name ? dot + 1 : chosen.size());
  return TRUE;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_hook = std::move(hook);
}

}  // namespace Platform

BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog) { return Platform::AskFileName(dialog, L"GetOpenFileName"); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog) { return Platform::AskFileName(dialog, L"GetSaveFileName"); }

LPITEMIDLIST SHBrowseForFolderW(LPBROWSEINFOW info) {
  if (!info) return nullptr;
  const Platform::FileDialogRequest request{L"SHBrowseForFolder", info->hwndOwner, info->lpszTitle ? info->lpszTitle : L"",
                                            L"", {}, 0, info->ulFlags};
  std::wstring chosen;
  if (!Platform::Ask(request, chosen)) return nullptr;
  if (info->pszDisplayName) {
    std::wstring name = chosen;
    while (name.size() > 1 && (name.back() == L'/' || name.back() == L'\\')) name.pop_back();
    name = name.substr(Platform::NameOffset(name));
    std::wcsncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
    info->pszDisplayName[MAX_PATH - 1] = 0;
  }
  return new ITEMIDLIST{chosen};
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
  if (!list || !path || list->path.size() >= MAX_PATH) return FALSE;
  std::wcsncpy(path, list->path.c_str(), MAX_PATH);
  return TRUE;
}

void ILFree(LPITEMIDLIST list) { delete list; }
