#include "Tessel/deckfold/deckfoldDlg.h"

#include <vector>

#include "Platform/kernel/Handles.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Menus.h"
#include "Platform/user/Paint.h"
#include "Platform/user/StdControls.h"
#include "Platform/user/User.h"
#include "Tessel/deckfold/AboutDlg.h"
#include "Tessel/deckfold/ConvertDeck.h"

namespace {

const wchar_t kOpenFilter[] = L"PPTX file(*.pptx)\0*.pptx\0";
const wchar_t kSaveFilter[] = L"PPTX file(*.ppt)\0*.ppt\0";
const DWORD kPathChars = 4096;
const int kIconSize = 32;

// The chosen path, empty when the dialog was cancelled.
std::wstring ChooseFile(HWND owner, const wchar_t* filter, bool save) {
  std::vector<wchar_t> path(kPathChars, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathChars;
  dialog.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  return chosen ? std::wstring(path.data()) : std::wstring();
}

}  // namespace

CdeckfoldDlg::CdeckfoldDlg() { RegisterDeckfoldTemplates(); }

CdeckfoldDlg::~CdeckfoldDlg() {
  if (conversion_) CloseHandle(conversion_);
}

BOOL CdeckfoldDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      result = TRUE;
      return TRUE;
    case WM_SYSCOMMAND:
      return OnSysCommand(wParam);
    case WM_PAINT:
      return OnPaint();
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BROWSE:
          OnBrowse();
          return TRUE;
        case IDC_CONVERT:
          OnConvert();
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(LOWORD(wParam));
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void CdeckfoldDlg::OnInitDialog() {
  if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, LoadDeckfoldString(IDS_ABOUTBOX));
  }
  icon_ = LoadDeckfoldIcon();
  if (icon_) {
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);
  }
  CenterWindow();
  ShowWindow(m_hWnd, SW_MINIMIZE);
}

bool CdeckfoldDlg::OnSysCommand(WPARAM command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
  CAboutDlg about;
  about.DoModal(m_hWnd);
  return true;
}

// Minimized, the dialog shows its icon in the middle of what is left of it.
bool CdeckfoldDlg::OnPaint() {
  if (!IsIconic(m_hWnd) || !icon_) return false;
  cairo_t* cr = Platform::PaintContext();
  if (!cr) return true;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  const int x = (client.right - kIconSize + 1) / 2, y = (client.bottom - kIconSize + 1) / 2;
  Platform::PaintIcon(cr, icon_, RECT{x, y, x + kIconSize, y + kIconSize});
  return true;
}

void CdeckfoldDlg::OnBrowse() {
  const std::wstring source = ChooseFile(m_hWnd, kOpenFilter, false);
  if (!source.empty()) SetWindowTextW(GetDlgItem(IDC_SOURCE), source.c_str());
}

void CdeckfoldDlg::OnConvert() {
  const std::wstring chosen = ChooseFile(m_hWnd, kSaveFilter, true);
  if (chosen.empty()) return;
  // The older format's extension always follows the chosen name, even one that has it already.
  std::wstring source;
  DDX_Text(IDC_SOURCE, source, TRUE);
  HANDLE thread = StartConversion(source, chosen + L".ppt", false);
  if (!thread) return;
  if (conversion_) CloseHandle(conversion_);
  conversion_ = thread;
}
