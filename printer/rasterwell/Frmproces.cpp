#include "printer/rasterwell/Frmproces.h"

#include "Platform/comctl/CommCtrl.h"
#include "Platform/user/User.h"

namespace {

const DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT;

// 406 pixels wide, in the units of its font's 6 x 13 cell.
const Platform::DialogTemplate kTemplate{
    kWindowStyle,
    271,
    74,
    L"Process Status",
    L"MS Sans Serif",
    8,
    {
        {TProcessForm::kProcessLabel, L"Static", L"", 8, 7, 255, 22, WS_VISIBLE | SS_LEFT},
        {TProcessForm::kProgress, PROGRESS_CLASSW, L"", 8, 33, 255, 5, WS_VISIBLE},
        {TProcessForm::kPageLabel, L"Static", L"", 8, 47, 167, 12, WS_VISIBLE | SS_LEFT},
        {TProcessForm::kCancel, L"Button", L"&Cancel Print Job", 185, 46, 78, 19,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    }};

void RegisterTemplate() {
  static const bool registered = [] {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    return Platform::RegisterDialogTemplate(TProcessForm::IDD, &kTemplate);
  }();
  (void)registered;
}

}  // namespace

TProcessForm::~TProcessForm() { Close(); }

bool TProcessForm::Open() {
  RegisterTemplate();
  if (!Create(nullptr)) return false;
  // FormCreate: the label starts empty.
  SetWindowTextW(GetDlgItem(kProcessLabel), L"");
  CenterWindow();
  ShowWindow(m_hWnd, SW_SHOW);
  UpdateWindow(m_hWnd);
  return true;
}

void TProcessForm::Close() {
  if (Exists()) ::DestroyWindow(m_hWnd);
}

void TProcessForm::ShowProcessStatus(const std::wstring& text) {
  if (!Exists()) return;
  status_ = text;
  SetWindowTextW(GetDlgItem(kProcessLabel), text.c_str());
  UpdateWindow(m_hWnd);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void TProcessForm::ShowPage(int page, int pages) {
  if (!Exists()) return;
  const std::wstring text = L"Page " + std::to_wstring(page) + L" of " + std::to_wstring(pages);
  SetWindowTextW(GetDlgItem(kPageLabel), text.c_str());
  SendMessageW(GetDlgItem(kProgress), PBM_SETRANGE32, 0, pages);
  SendMessageW(GetDlgItem(kProgress), PBM_SETPOS, static_cast<WPARAM>(page), 0);
}

void TProcessForm::JobDone() {
  if (Exists()) EnableWindow(GetDlgItem(kCancel), FALSE);
}

BOOL TProcessForm::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_INITDIALOG) {
    result = TRUE;
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCancel) {
    BitBtn1Click();
    result = 0;
    return TRUE;
  }
  return FALSE;
}
