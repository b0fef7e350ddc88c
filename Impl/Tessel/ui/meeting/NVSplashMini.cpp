#include "Tessel/ui/meeting/NVSplashMini.h"

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/user/Layered.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"

namespace {

const DWORD kStyle = 0x80880000;    // pop-up, border, system menu
const DWORD kExStyle = 0x00080008;  // layered, topmost
const DWORD kFadeMs = 500;
const WPARAM kEscape = 27;

}  // namespace

CNVSplashMini::~CNVSplashMini() {
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HWND CNVSplashMini::Create(HWND owner, int lifetime, const std::wstring& text, int mode) {
  owner_ = owner;
  lifetime_ = lifetime;
  text_ = text;
  mode_ = mode;
  RECT rect{0, 0, 0, 0};
  if (mode == kCentredMode) {
    // Without an owner, over the screen.
    HWND over = owner ? owner : ::GetDesktopWindow();
    RECT client{0, 0, 0, 0};
    ::GetClientRect(over, &client);
    POINT origin{client.left, client.top};
    if (owner) ::ClientToScreen(owner, &origin);
    rect.left = origin.x + (client.right - client.left - kWidth) / 2;
    rect.top = origin.y + (client.bottom - client.top - kHeight) / 2;
    rect.right = rect.left + kWidth;
    rect.bottom = rect.top + kHeight;
  }
  return CHTMLViewBase::Create(owner, rect, nullptr, kStyle, kExStyle);
}

BOOL CNVSplashMini::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_TIMER && wParam == kLifetimeTimer) {
    if (--lifetime_ <= 0 && ::IsWindow(window)) ::DestroyWindow(window);
    result = 0;
    return TRUE;
  }
  if (CHTMLView<CNVSplashMini>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_DESTROY:
      if (AnimateWindow(window, kFadeMs, AW_BLEND | AW_HIDE)) KillTimer(window, kLifetimeTimer);
      return FALSE;
    case WM_KEYDOWN:
      if (wParam == kEscape) ::DestroyWindow(window);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      break;
    case kMsgStopped:
      OnStopped(static_cast<int>(wParam));
      break;
    case kMsgProgress:
      OnProgress(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    default:
      return FALSE;
  }
  result = 0;
  return TRUE;
}

// A hidden window stays out of the task bar; a shown one counts down only once it faded in.
void CNVSplashMini::OnCreate() {
  if (mode_ == 0) {
    ::MoveWindow(m_hWnd, 0, 0, 0, 0, FALSE);
    ::ShowWindow(m_hWnd, SW_HIDE);
    const LONG style = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, (style & ~static_cast<LONG>(WS_EX_APPWINDOW)) | static_cast<LONG>(WS_EX_TOOLWINDOW));
    return;
  }
  if (AnimateWindow(m_hWnd, kFadeMs, AW_BLEND)) SetTimer(m_hWnd, kLifetimeTimer, 1000, nullptr);
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  SetLayeredWindowAttributes(m_hWnd, 0, kOpacity, LWA_ALPHA);
}

void CNVSplashMini::OnStopped(int code) {
  const std::wstring text = code != 0 ? CTools::GetShareFileErrorText(code) : std::wstring();
  if (!text.empty()) CTools::ShowMessage(nullptr, text.c_str());
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

void CNVSplashMini::OnProgress(int code, int percent) {
  std::wstring text = CTools::GetShareFileErrorText(code);
  if (text.empty()) return;
  if (percent > 0) text += std::to_wstring(percent) + L"%";
  ShowText(text);
}

LRESULT CNVSplashMini::OnDocumentComplete() {
  if (!text_.empty()) ShowText(text_);
  return 0;
}

void CNVSplashMini::ShowText(const std::wstring& text) {
  htmlayout::dom::element root = GetRootElement();
  if (!root.is_valid()) return;
  htmlayout::dom::element line = root.find_first("[id='CTRL_TEXT']");
  if (!line.is_valid()) return;
  line.set_text(text);
  HTMLayoutUpdateElement(root, TRUE);
}
