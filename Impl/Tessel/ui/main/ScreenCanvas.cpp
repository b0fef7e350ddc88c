#include "Tessel/ui/main/ScreenCanvas.h"

#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"

bool CScreenCanvas::AttachWindow(HWND target) {
  GiveBack();
  InvalidateRect(m_hWnd, nullptr, TRUE);
  if (!::IsWindow(target)) return false;
  attached_ = target;
  CTools::AttachChildWindow(m_hWnd, target);
  PostMessageW(m_hWnd, WM_SIZE, 0, 0);
  return true;
}

// The style the window had before the canvas took it waits in its user data: without it the
// window would stay a child-styled window on the desktop.
void CScreenCanvas::GiveBack() {
  if (!attached_ || !::IsWindow(attached_)) {
    attached_ = nullptr;
    return;
  }
  const LONG_PTR style = GetWindowLongPtrW(attached_, GWLP_USERDATA);
  CTools::AttachChildWindow(nullptr, attached_);
  SetWindowLongPtrW(attached_, GWL_STYLE, style);
  ShowWindow(attached_, SW_RESTORE);
  attached_ = nullptr;
}

void CScreenCanvas::Fit() {
  if (!::IsWindow(attached_)) return;
  ShowWindow(attached_, SW_MAXIMIZE);
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  SetWindowPos(attached_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CScreenCanvas::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0 || message != WM_SIZE) return FALSE;
  Fit();
  result = 0;
  return TRUE;
}
