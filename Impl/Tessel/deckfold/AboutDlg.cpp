#include "Tessel/deckfold/AboutDlg.h"

#include "Platform/user/User.h"

CAboutDlg::CAboutDlg() { RegisterDeckfoldTemplates(); }

BOOL CAboutDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_INITDIALOG) {
    CenterWindow();
    if (HICON icon = LoadDeckfoldIcon()) {
      ::SendMessageW(GetDlgItem(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
      SetIcon(icon, TRUE);
    }
    result = TRUE;
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(LOWORD(wParam));
    result = 0;
    return TRUE;
  }
  return FALSE;
}
