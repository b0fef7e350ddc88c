// The file dialogs with the client's filter lists, and the folder picker.
#include <string>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/user/CommonDialogs.h"
#include "Tessel/core/Tools.h"

namespace {

const size_t kFileBuffer = 260;
const size_t kFilterBuffer = 4096;
const DWORD kOpenFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
const DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_SHOWHELP;

struct FilterRow {
  DWORD flag;
  const wchar_t* filter;
};

const FilterRow kFilters[] = {
    {0x200, L"All Files(*.*)|*.*"},
    {0x100, L"Supported Files(*.doc;*.docx;*.ppt;*.pps;*.pptx;*.bmp;*.png;*.jpg)|"
            L"*.doc;*.docx;*.ppt;*.pps;*.pptx;*.bmp;*.png;*.jpg"},
    {0x001, L"MS Word(*.doc;*.docx)|*.doc;*.docx"},
    {0x002, L"PowerPoint(*.ppt;*.pps;*.pptx)|*.ppt;*.pps;*.pptx"},
    {0x004, L"Image Files(*.bmp;*.png;*.jpg)|*.bmp;*.png;*.jpg"},
    {0x008, L"Video Files(*.avi;*.wmv)|*.avi;*.wmv"},
    {0x010, L"Auido Files(*.mp3; *.wav; *.wma)|*.mp3; *.wav; *.wma"},
    {0x020, L"Flash Media(*.flv;*.swf)|*.flv;*.swf"},
    {0x040, L"BBF Files(*.bbf)|*.bbf"},
    {0x080, L"Rcorder File(*.rez)|*.rez"},
};

// The lower-case extension of the file name, when it has one after its first character.
std::wstring NameExtension(const std::wstring& path) {
  const std::wstring name = GetFileNameFromPath(path.c_str());
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || dot == 0) return std::wstring();
  return LowerText(name.substr(dot + 1));
}

// "name|patterns" as the dialog's two NUL-ended texts; a text without exactly one "|" is left out.
void AppendFilter(std::wstring& list, const std::wstring& filter) {
  const size_t bar = filter.find(L'|');
  if (bar == std::wstring::npos || filter.find(L'|', bar + 1) != std::wstring::npos) return;
  const std::wstring entry = filter.substr(0, bar) + L'\0' + filter.substr(bar + 1) + L'\0';
  if (list.size() + entry.size() < kFilterBuffer) list += entry;
}

std::wstring FilterList(const std::wstring& extension, DWORD flags) {
  std::wstring list;
  if (!extension.empty()) AppendFilter(list, extension + L"(*." + extension + L")|*." + extension);
  for (const FilterRow& row : kFilters)
    if (flags & row.flag) AppendFilter(list, row.filter);
  return list;  // std::wstring's own terminator makes the closing second NUL
}

// A saved name without an extension gets the initial one; the folder is given in its short form.
std::wstring CompleteSavedPath(const std::wstring& chosen, const std::wstring& extension) {
  std::wstring name = GetFileNameFromPath(chosen.c_str());
  const size_t dot = name.rfind(L'.');
  if ((dot == std::wstring::npos || dot == 0) && !extension.empty()) name += L"." + extension;
  const std::wstring folder = GetParentFolder(chosen.c_str());
  if (folder.empty()) return chosen.substr(0, chosen.size() - GetFileNameFromPath(chosen.c_str()).size()) + name;
  return GetShortPath(folder.c_str()) + L"/" + name;
}

}  // namespace

bool CTools::FileDialog(HWND owner, std::wstring& path, bool open, DWORD filterFlags) {
  const std::wstring extension = NameExtension(path);
  const std::wstring filters = FilterList(extension, filterFlags);
  std::wstring file = path.substr(0, kFileBuffer - 1);
  file.resize(kFileBuffer, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = &file[0];
  dialog.nMaxFile = static_cast<DWORD>(kFileBuffer);
  dialog.Flags = open ? kOpenFlags : kSaveFlags;
  const BOOL chosen = open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  path = chosen ? std::wstring(file.c_str()) : std::wstring();
  if (chosen && !open && !path.empty()) path = CompleteSavedPath(path, extension);
  return !path.empty();
}

bool CTools::BrowseFolder(HWND, std::wstring& folder) {
  wchar_t name[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.pszDisplayName = name;
  info.lpszTitle = L"选择路径";
  info.ulFlags = BIF_NONEWFOLDERBUTTON;
  LPITEMIDLIST list = SHBrowseForFolderW(&info);
  if (!list) return false;
  wchar_t path[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListW(list, path);
  ILFree(list);
  if (!found || !path[0]) return false;
  folder = path;
  if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  return true;
}
