#include "Tessel/ui/main/ScreenSpyDialog.h"

#include <string>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/gdi/Drawing.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"

namespace {

const COLORREF kFlashColour = RGB(125, 0, 125);

// The program's template 129, as its resource script gives it.
const Platform::DialogTemplate kTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    197,
    100,
    L"",
    L"MS Shell Dlg",
    8,
    {
        {IDOK, L"Button", L"确定", 78, 79, 50, 14, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, L"Button", L"取消", 140, 79, 50, 14, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP},
        {CScreenSpyDialog::kTitleBox, L"Edit", L"", 17, 55, 166, 14,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {CScreenSpyDialog::kIcon, L"Static", L"", 27, 16, 20, 20, WS_VISIBLE | SS_ICON},
        {CScreenSpyDialog::kDragHint, L"Static", L"", 62, 15, 127, 24, WS_VISIBLE},
        {CScreenSpyDialog::kTitleLabel, L"Static", L"", 15, 44, 150, 10, WS_VISIBLE},
        {-1, L"Button", L"", 7, 3, 183, 70, WS_VISIBLE | BS_GROUPBOX},
    }};

// The resource library's module, else the program's own (null).
HMODULE Resources() {
  CLibResource* library = GetLibResource();
  return library ? library->GetModule() : nullptr;
}

HICON LoadSystemSizeIcon(const wchar_t* name) {
  return static_cast<HICON>(
      LoadImageW(Resources(), name, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
}

HWND MainWindow() {
  Tessel* core = Tessel::Instance();
  return core ? core->QueryFrame(FrameKind::kMain, 0, 0, nullptr) : nullptr;
}

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CSpyIcon::~CSpyIcon() {
  if (idle_) DestroyIcon(idle_);
  if (held_) DestroyIcon(held_);
  if (cursor_) DestroyCursor(cursor_);
}

BOOL CSpyIcon::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLButtonDown();
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return TRUE;
    case WM_TIMER:
      if (wParam != kFlashTimer && wParam != kEraseTimer) return FALSE;
      OnTimer(wParam);
      return TRUE;
    case WM_DESTROY:
      EraseFlash();
      return FALSE;
  }
  return FALSE;
}

void CSpyIcon::FlashRect(HDC dc, RECT rect) {
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  const int mix = SetROP2(dc, R2_NOTXORPEN);
  HPEN pen = CreatePen(PS_SOLID, 3, kFlashColour);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  SetROP2(dc, mix);
}

HWND CSpyIcon::GetRootWindowAtCursor() {
  POINT at{};
  GetCursorPos(&at);
  HWND window = WindowFromPoint(at);
  while (HWND parent = window ? ::GetParent(window) : nullptr) window = parent;
  return window;
}

bool CSpyIcon::Eligible(HWND root) const {
  return root && root != ::GetParent(m_hWnd) && root != MainWindow();
}

void CSpyIcon::ShowImage(HICON* image, const wchar_t* name) {
  if (!*image) *image = LoadSystemSizeIcon(name);
  ::SendMessageW(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(*image), 0);
}

void CSpyIcon::OnLButtonDown() {
  SetCapture(m_hWnd);
  if (!cursor_) cursor_ = static_cast<HCURSOR>(LoadImageW(Resources(), L"FOCUS2", IMAGE_CURSOR, 0, 0, 0));
  SetCursor(cursor_);
  ShowImage(&held_, L"FOCUS1");
  SetTimer(m_hWnd, kFlashTimer, kFlashEveryMs, nullptr);
  dragging_ = true;
}

void CSpyIcon::OnLButtonUp() {
  if (!dragging_) return;
  dragging_ = false;
  ReleaseCapture();
  KillTimer(m_hWnd, kFlashTimer);
  EraseFlash();
  ShowImage(&idle_, L"FOCUS");
  HWND root = GetRootWindowAtCursor();
  if (Eligible(root)) ::SendMessageW(::GetParent(m_hWnd), WM_WINDOW_PICKED, 0, reinterpret_cast<LPARAM>(root));
}

// The outline shows for a while and is then drawn again, which takes it away.
void CSpyIcon::OnTimer(UINT_PTR id) {
  if (id == kEraseTimer) {
    EraseFlash();
    return;
  }
  EraseFlash();
  HWND root = GetRootWindowAtCursor();
  RECT rect{};
  if (!Eligible(root) || !GetWindowRect(root, &rect)) return;
  HDC dc = GetWindowDC(GetDesktopWindow());
  FlashRect(dc, rect);
  ReleaseDC(GetDesktopWindow(), dc);
  flash_ = rect;
  flashed_ = true;
  SetTimer(m_hWnd, kEraseTimer, kFlashShownMs, nullptr);
}

void CSpyIcon::EraseFlash() {
  if (!flashed_) return;
  flashed_ = false;
  KillTimer(m_hWnd, kEraseTimer);
  HDC dc = GetWindowDC(GetDesktopWindow());
  FlashRect(dc, flash_);
  ReleaseDC(GetDesktopWindow(), dc);
}

CScreenSpyDialog::CScreenSpyDialog() {
  static const bool registered = Platform::RegisterDialogTemplate(IDD, &kTemplate);
  (void)registered;
}

CScreenSpyDialog::~CScreenSpyDialog() {
  if (bigIcon_) DestroyIcon(bigIcon_);
}

BOOL CScreenSpyDialog::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;
    case CSpyIcon::WM_WINDOW_PICKED:
      OnWindowPicked(reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      EndDialog(LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // A press on the dialog's own surface drags the target as a press on it does.
      return icon_.m_hWnd && icon_.ProcessWindowMessage(window, message, wParam, lParam, result, 0);
  }
  return FALSE;
}

void CScreenSpyDialog::OnInitDialog() {
  CenterWindow();
  icon_.SubclassWindow(GetDlgItem(kIcon));
  bigIcon_ = LoadSystemSizeIcon(L"KIVOMSGR");
  if (bigIcon_) SetIcon(bigIcon_, TRUE);
  icon_.ShowIdle();
  SetWindowText(Text(L"CAPTION_SPYDLG").c_str());
  ::SetWindowTextW(GetDlgItem(kDragHint), Text(L"TITLE_SPYDLG_STDRAG").c_str());
  ::SetWindowTextW(GetDlgItem(kTitleLabel), Text(L"TITLE_SPYDLG_STWINDOW").c_str());
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CScreenSpyDialog::OnWindowPicked(HWND window) {
  picked_ = window;
  wchar_t title[260] = {};
  ::SendMessageW(window, WM_GETTEXT, 260, reinterpret_cast<LPARAM>(title));
  ::SetWindowTextW(GetDlgItem(kTitleBox), title);
}

bool PickWindowOnScreen(HWND* picked) {
  CScreenSpyDialog dialog;
  if (dialog.DoModal(::GetActiveWindow()) != IDOK || !dialog.Picked()) return false;
  if (picked) *picked = dialog.Picked();
  return true;
}
