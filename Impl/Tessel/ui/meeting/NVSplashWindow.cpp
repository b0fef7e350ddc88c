#include "Tessel/ui/meeting/NVSplashWindow.h"

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

const UINT kProgress = 2026;
const UINT kClose = 2025;
const WPARAM kEscape = 27;

}  // namespace

CNVSplashWindow::~CNVSplashWindow() {
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HWND CNVSplashWindow::Show(HWND parent, int seconds) {
  parent_ = parent;
  remaining_ = seconds;
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT rect;
  rect.left = (area.right - area.left - kWidth) / 2;
  rect.top = (area.bottom - area.top - kHeight) / 2;
  rect.right = rect.left + kWidth;
  rect.bottom = rect.top + kHeight;
  HWND window = CHTMLViewBase::Create(parent, rect, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  if (window) ::ShowWindow(window, SW_SHOW);
  return window;
}

BOOL CNVSplashWindow::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_TIMER && wParam == kCountdownTimer) {
    if (--remaining_ < 1 && ::IsWindow(window)) ::DestroyWindow(window);
    result = 0;
    return TRUE;
  }
  if (CHTMLView<CNVSplashWindow>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_DESTROY:
      if (AnimateWindow(window, 500, AW_BLEND | AW_HIDE)) KillTimer(window, kCountdownTimer);
      return FALSE;
    case WM_KEYDOWN:
      if (wParam != kEscape) return FALSE;
      ::DestroyWindow(window);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      break;
    case kClose:
      ::DestroyWindow(window);
      break;
    case kProgress:
      OnProgress(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case MeetMgr::MeetInfo::kType:
      OnMeetInfo(reinterpret_cast<SmartData::IData*>(wParam), reinterpret_cast<int*>(lParam));
      break;
    default:
      return FALSE;
  }
  result = 0;
  return TRUE;
}

void CNVSplashWindow::OnCreate() {
  if (AnimateWindow(m_hWnd, 500, AW_BLEND)) SetTimer(m_hWnd, kCountdownTimer, 1000, nullptr);
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  SetLayeredWindowAttributes(m_hWnd, 0, kOpacity, LWA_ALPHA);
  PostMessageW(m_hWnd, kProgress, 4128, 0);
}

void CNVSplashWindow::OnProgress(int code, int count) {
  std::wstring text = CTools::GetShareFileErrorText(code);
  if (text.empty()) return;
  if (count > 0) text += std::to_wstring(count) + L"%";
  progress_ = text;
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  if (!root.is_valid()) return;
  if (htmlayout::dom::element line = root.find_first("[id='TEXT_BOTTOM']")) line.set_text(progress_);
  HTMLayoutUpdateElement(root, TRUE);
}

void CNVSplashWindow::OnMeetInfo(SmartData::IData* data, int* handled) {
  if (handled) *handled = 1;
  auto* info = dynamic_cast<MeetMgr::MeetInfo*>(data);
  if (!info) return;
  if (info->meet_id < 1) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"MSG_MEET_GETMEETINFOFAILED"), 3);
    return;
  }
  if (HWND meeting = CMeetFrame::OpenFrame(nullptr, info->meet_id, info->kind, nullptr, SW_HIDE)) {
    Tessel::Instance()->PerformData(meeting, info, nullptr);
  }
}

HWND OpenMeetingBehindSplash(HWND owner, int meetingId, int key2, const wchar_t* text, int show) {
  // The splash goes with this function.
  CNVSplashWindow splash;
  splash.Show(nullptr, 300);
  return CMeetFrame::OpenFrame(owner, meetingId, key2, text, show);
}
