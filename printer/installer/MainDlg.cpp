#include "printer/installer/MainDlg.h"

#include <cstdio>

#include "Common/TextUtil.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Modules.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowIcon.h"
#include "printer/installer/VaneSetup.h"

namespace {

const DWORD kStatusPause = 200;
const DWORD kErrorPause = 2000;

const Platform::DialogTemplate kTemplate{
    WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT,
    258,
    52,
    L"VanePrinter",
    L"MS Shell Dlg",
    8,
    {
        {CMainDlg::kIcon, L"Static", L"", 8, 8, 21, 20, WS_VISIBLE | SS_ICON},
        {CMainDlg::kTitle, L"Static", L"", 36, 7, 214, 10, WS_VISIBLE | SS_LEFT},
        {CMainDlg::kStatus, L"Static", L"", 36, 19, 214, 17, WS_VISIBLE | SS_LEFT},
        {CMainDlg::kProgress, PROGRESS_CLASSW, L"", 36, 40, 214, 5, WS_VISIBLE},
    }};

void RegisterTemplate() {
  static const bool registered = [] {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    return Platform::RegisterDialogTemplate(CMainDlg::IDD, &kTemplate);
  }();
  (void)registered;
}

bool HighContrast() {
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The printer drawing of the client's resource library, when it is beside the program.
HICON PrinterIcon() {
  static HMODULE resources = LoadLibraryW(L"ResDll.dll");
  return resources ? Platform::LoadIconResource(resources, HighContrast() ? L"printer_hc" : L"printer") : nullptr;
}

}  // namespace

CMainDlg::~CMainDlg() {
  if (icon_) DestroyIcon(icon_);
}

std::wstring CMainDlg::Title() const {
  const std::wstring line = LowerText(commandLine_);
  const bool install = line.find(L"-install") != std::wstring::npos;
  const bool uninstall = line.find(L"-uninstall") != std::wstring::npos;
  if (install && uninstall) return L"Installing and removing the VANE Printer";
  return uninstall ? L"Removing the VANE Printer" : L"Installing the VANE Printer";
}

HWND CMainDlg::Show(const std::wstring& title) {
  RegisterTemplate();
  if (!Create(nullptr)) return nullptr;  // initialised, its work timer set
  KillTimer(m_hWnd, kWorkTimer);
  SetWindowTextW(GetDlgItem(kTitle), title.c_str());
  ShowWindow(m_hWnd, SW_SHOW);
  return m_hWnd;
}

void CMainDlg::OnInitDialog() {
  CenterWindow();
  icon_ = PrinterIcon();
  if (icon_) {
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);
    SendMessageW(GetDlgItem(kIcon), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  }
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  SetWindowTextW(GetDlgItem(kTitle), Title().c_str());
  SetTimer(m_hWnd, kWorkTimer, 1000, nullptr);
}

void CMainDlg::OnWork() {
  KillTimer(m_hWnd, kWorkTimer);
  CVaneSetup setup(*this);
  setup.RunSetupCommand(commandLine_);
  EndDialog(IDOK);
}

void CMainDlg::ShowStatusLine(const std::wstring& label, const std::wstring& text) {
  if (::IsWindow(m_hWnd)) {
    const std::wstring line = label.empty() ? text : label + L" : " + text;
    SetWindowTextW(GetDlgItem(kStatus), line.c_str());
    UpdateWindow(m_hWnd);
  }
  Pause(kStatusPause);
}

void CMainDlg::ShowSystemError(const std::wstring& label, DWORD code) {
  if (code != 0) ShowStatusLine(label, SystemMessage(code));
  Pause(kErrorPause);
}

void CMainDlg::Pause(DWORD ms) { Sleep(ms); }

void CMainDlg::ShowProgress(int done, int total) {
  if (!::IsWindow(m_hWnd)) return;
  SendMessageW(GetDlgItem(kProgress), PBM_SETRANGE32, 0, total);
  SendMessageW(GetDlgItem(kProgress), PBM_SETPOS, static_cast<WPARAM>(done), 0);
  UpdateWindow(m_hWnd);
}

BOOL CMainDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      result = TRUE;
      return TRUE;
    case WM_TIMER:
      if (wParam != kWorkTimer) return FALSE;
      OnWork();
      return TRUE;
    case kShowError: {
      const DWORD code = static_cast<DWORD>(wParam);
      if (code != 0) {
        const std::wstring caption = L"Error:(" + std::to_wstring(code) + L")";
        MessageBoxW(m_hWnd, SystemMessage(code).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

namespace {

// Without a screen the window cannot show: the steps go to the standard output.
struct ConsoleStatus : IStatusLine {
  void ShowStatusLine(const std::wstring& label, const std::wstring& text) override {
    const std::wstring line = label.empty() ? text : label + L" : " + text;
    std::printf("%s\n", Platform::WideToUtf8(line).c_str());
    std::fflush(stdout);
    Pause(kStatusPause);
  }
  void ShowSystemError(const std::wstring& label, DWORD code) override {
    if (code != 0) ShowStatusLine(label, SystemMessage(code));
    Pause(kErrorPause);
  }
  void Pause(DWORD ms) override { Sleep(ms); }
  void ShowProgress(int, int) override {}
};

}  // namespace

int RunVaneInstaller(const std::wstring& commandLine) {
  if (commandLine.find_first_not_of(L" \t") == std::wstring::npos) return 0;
  if (!Platform::HasDisplay() && !Platform::HasDialogHook()) {
    ConsoleStatus status;
    CVaneSetup(status).RunSetupCommand(commandLine);
    return IDOK;
  }
  RegisterTemplate();
  CMainDlg dialog(commandLine);
  return static_cast<int>(dialog.DoModal(nullptr));
}
