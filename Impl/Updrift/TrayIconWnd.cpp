#include "Updrift/TrayIconWnd.h"

#include <algorithm>
#include <cwchar>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Threads.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/InputState.h"
#include "Platform/user/Menus.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowAttention.h"
#include "Platform/user/WindowIcon.h"

namespace Updrift {

namespace {

const wchar_t kTitle[] = L"_Updrift_";
const WORD kIconResource = 128;

void CopyTip(NOTIFYICONDATAW& data, const std::wstring& text) {
  const size_t length = std::min(text.size(), sizeof(data.szTip) / sizeof(WCHAR) - 1);
  std::wmemcpy(data.szTip, text.c_str(), length);
  data.szTip[length] = L'\0';
}

}  // namespace

TrayIconWnd::TrayIconWnd(HWND mainWindow, const CLanguageTable& texts) : mainWindow_(mainWindow), texts_(texts) {
  Create(nullptr, RECT{0, 0, 0, 0}, kTitle);
}

TrayIconWnd::~TrayIconWnd() {
  if (IsWindow()) DestroyWindow();
  if (icon_) DestroyIcon(icon_);
}

BOOL TrayIconWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_CREATE:
      m_hWnd = window;
      AddIcon();
      BringForward();
      return TRUE;
    case WM_DESTROY: {
      NOTIFYICONDATAW gone{};
      gone.cbSize = NOTIFYICONDATAW_V3_SIZE;
      gone.hWnd = window;
      gone.uID = kIconId;
      Shell_NotifyIconW(NIM_DELETE, &gone);
      return TRUE;
    }
    case kMsgIcon:
      if (lParam == WM_LBUTTONDBLCLK && ::IsWindow(mainWindow_)) BringForward();
      if (lParam == WM_RBUTTONUP) ShowMenu();
      return TRUE;
    case WM_COMMAND:
      result = SendMessageW(mainWindow_, WM_COMMAND, wParam, lParam);
      return TRUE;
    case WM_TIMER:
      return TRUE;
  }
  return FALSE;
}

void TrayIconWnd::AddIcon() {
  const int size = GetSystemMetrics(SM_CXICON);
  icon_ = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, size, size, 0));
  SetWindowTextW(m_hWnd, kTitle);
  iconData_ = NOTIFYICONDATAW{};
  iconData_.cbSize = NOTIFYICONDATAW_V3_SIZE;
  iconData_.hWnd = m_hWnd;
  iconData_.uID = kIconId;
  iconData_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  iconData_.uCallbackMessage = kMsgIcon;
  iconData_.hIcon = icon_;
  CopyTip(iconData_, texts_.GetText(L"IDT_TITLE_APP"));
  Shell_NotifyIconW(NIM_ADD, &iconData_);
}

void TrayIconWnd::SetTip(const std::wstring& text) {
  if (text.size() > kLongestTip) return;
  CopyTip(iconData_, text);
  Shell_NotifyIconW(NIM_MODIFY, &iconData_);
}

// As a program that the person started brings its window forward, even from the background.
void TrayIconWnd::BringForward() {
  const DWORD own = GetCurrentThreadId();
  const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const bool attached = foreground && foreground != own && AttachThreadInput(own, foreground, TRUE);
  ShowWindow(mainWindow_, SW_SHOWNORMAL);
  BringWindowToTop(mainWindow_);
  SetForegroundWindow(mainWindow_);
  SwitchToThisWindow(mainWindow_, TRUE);
  if (attached) AttachThreadInput(own, foreground, FALSE);
  SetFocus(mainWindow_);
}

void TrayIconWnd::ShowMenu() {
  POINT at{0, 0};
  GetCursorPos(&at);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kCmdExit, texts_.GetText(L"IDM_EXIT").c_str());
  // A pointer on no monitor (a screen gone since) still gets its menu where it can be seen.
  if (!MonitorFromPoint(at, MONITOR_DEFAULTTONULL)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor))
      at.x = std::max(monitor.rcWork.left, std::min(at.x, monitor.rcWork.right));
  }
  TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

}  // namespace Updrift
