// The frame messages 4006-4024 and what the skin does with the window itself: hit test, region,
// size limits, keys, full screen and docking.
#include <algorithm>

#include "Common/LogHelper.h"
#include "Common/WindowEdges.h"
#include "Platform/gdi/Regions.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Layered.h"
#include "Common/TextUtil.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/ui/framework/HTMLSkin.h"
#include "Tessel/core/Tools.h"

namespace htmlayout {

namespace {

RECT WorkArea() {
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

bool Inside(const dom::element& el, POINT point) {
  if (!el.is_valid()) return false;
  const RECT box = el.get_location(ROOT_RELATIVE | BORDER_BOX);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

// The border bands that size the window.
const int kBorderBand = 10;

// Status texts come from web pages too: they reach the skin as text, never as markup.
std::string Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'&': out += L"&amp;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return Platform::WideToUtf8(out);
}

bool IsWebLink(const std::wstring& link) {
  const std::wstring lower = LowerText(link.substr(0, 8));
  return lower.compare(0, 7, L"http://") == 0 || lower.compare(0, 8, L"https://") == 0;
}

}  // namespace

BOOL CHTMLSkinBase::FrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_FRAME_CLOSE: OnCloseRequest(); return TRUE;
    case WM_FRAME_MINIMIZE: ShowWindow(m_hWnd, SW_MINIMIZE); result = 1; return TRUE;
    case WM_FRAME_MAXIMIZE: ToggleMaximize(); return TRUE;
    case WM_FRAME_SHOW: ShowWindow(m_hWnd, SW_SHOW); return TRUE;
    case WM_FRAME_HIDE: ShowWindow(m_hWnd, SW_HIDE); return TRUE;
    case WM_FRAME_TRANSPARENCY: SetTransparency(static_cast<int>(wParam)); return TRUE;
    case WM_FRAME_SHOWSTATE: result = GetShowState(); return TRUE;
    case WM_FRAME_FLASH: FlashCaption(); return TRUE;
    case WM_FRAME_TOFRONT: result = BringToFront(static_cast<BOOL>(wParam)); return TRUE;
    case WM_FRAME_FULLSCREEN: ToggleFullScreen(); return FALSE;  // the view sees it too
    case WM_FRAME_REMOVE_SATELLITE: RemoveSatellite(reinterpret_cast<HWND>(wParam)); return TRUE;
    case WM_FRAME_ADD_SATELLITE: AddSatellite(reinterpret_cast<HWND>(wParam)); return TRUE;
    case WM_FRAME_MOVE_BESIDE: MoveBeside(reinterpret_cast<HWND>(wParam)); return TRUE;
    case WM_FRAME_CENTER: CenterWindow(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_FRAME_REFRESH: RefreshLayouts(); return TRUE;
    case WM_FRAME_CAPTION: SetCaption(reinterpret_cast<const wchar_t*>(wParam)); return TRUE;
    case WM_FRAME_STATUS:
      SetStatus(reinterpret_cast<const wchar_t*>(wParam), reinterpret_cast<const wchar_t*>(lParam));
      return TRUE;
  }
  return FALSE;
}

void CHTMLSkinBase::OnCloseRequest() {
  if (::IsWindow(m_hWnd)) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void CHTMLSkinBase::ToggleMaximize() {
  ShowWindow(m_hWnd, IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE);
  if (maximize_.is_valid()) maximize_.update(true);
}

void CHTMLSkinBase::SetTransparency(int percent) {
  const LONG exStyle = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
  if (percent < 100) {
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(percent * 255 / 100), LWA_ALPHA);
    return;
  }
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG>(WS_EX_LAYERED));
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

int CHTMLSkinBase::GetShowState() const {
  if (!IsWindowVisible(m_hWnd)) return 0;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(m_hWnd, &placement);
  return static_cast<int>(placement.showCmd);
}

void CHTMLSkinBase::FlashCaption() {
  HWND foreground = GetForegroundWindow();
  if (foreground == m_hWnd || (foreground && IsChild(foreground, m_hWnd))) return;
  FLASHWINFO info{sizeof(FLASHWINFO), m_hWnd, FLASHW_ALL | FLASHW_TIMER, 3, 500};
  FlashWindowEx(&info);
}

LRESULT CHTMLSkinBase::BringToFront(BOOL force) {
  const DWORD self = GetCurrentThreadId();
  const DWORD other = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  AttachThreadInput(self, other, TRUE);
  if (force || !IsWindowVisible(m_hWnd)) {
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
  } else if (IsIconic(m_hWnd)) {
    AttachThreadInput(self, other, FALSE);
    return 1;  // a minimised frame stays so unless asked
  }
  BringWindowToTop(m_hWnd);
  SetForegroundWindow(m_hWnd);
  SwitchToThisWindow(m_hWnd, TRUE);
  AttachThreadInput(self, other, FALSE);
  PostMessageW(m_hWnd, WM_ACTIVATE, 0, 0);
  return 0;
}

void CHTMLSkinBase::AttachFullScreen() { fullScreen_.Attach(m_hWnd, contentWindow_); }

void CHTMLSkinBase::ToggleFullScreen() {
  if (fullScreenElement_.is_valid()) fullScreenElement_.set_style_attribute("display", L"block");
  AttachFullScreen();
  if (fullScreen_.IsFullScreen()) {
    fullScreen_.Leave();
  } else {
    fullScreen_.Enter();
  }
}

void CHTMLSkinBase::RemoveSatellite(HWND window) { satellites_.erase(window); }

void CHTMLSkinBase::AddSatellite(HWND window) {
  if (window) satellites_.insert(window);
}

void CHTMLSkinBase::MoveBeside(HWND owner) {
  if (!owner || !::IsWindow(owner) || !docked_) return;
  RECT ownerRect{}, own{};
  GetWindowRect(owner, &ownerRect);
  GetWindowRect(m_hWnd, &own);
  const RECT area = WorkArea();
  const int width = GetDefaultWidth(), height = GetDefaultHeight();
  // Measured against the work area's own edges, so a work area that does not start at the
  // screen's corner (a task bar on the left or top) keeps the frame on it.
  POINT to{};
  if (ownerRect.right + 2 + width <= area.right) {
    to = POINT{ownerRect.right + 2, ownerRect.top};
  } else if (ownerRect.left - 2 - width >= area.left) {
    to = POINT{ownerRect.left - width - 2, ownerRect.top};
  } else {
    to = POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
  }
  SetWindowPos(m_hWnd, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHTMLSkinBase::CenterWindow(int width, int height) {
  const RECT area = WorkArea();
  const int h = std::min<int>(height, area.bottom - area.top);
  const int w = std::min<int>(width, area.right - area.left);
  int left = area.left + (area.right - area.left - w) / 2;
  int top = area.top + (area.bottom - area.top - h) / 2;
  if (left + w > area.right) left = area.right - w;
  if (top + h > area.bottom) top = area.bottom - h;
  const UINT activation = IsTopMost() ? SWP_NOACTIVATE : 0;
  SetWindowPos(m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_SHOWWINDOW | activation);
}

void CHTMLSkinBase::RefreshLayouts() { RefreshLayoutWindows(m_hWnd, 0); }

void CHTMLSkinBase::SetCaption(const wchar_t* text) {
  if (!text) return;
  SetWindowTextW(m_hWnd, text);
  if (!caption_.is_valid()) return;
  caption_.set_text(text);
  caption_.update(true);
}

// The text shows as text; a link only when it is a web address, so nothing a page reports
// becomes markup of the skin.
void CHTMLSkinBase::SetStatus(const wchar_t* text, const wchar_t* link) {
  if (!text) return;
  dom::element status = dom::element::root_element(m_hWnd).find_first("[id='window-status']");
  if (!status.is_valid()) return;
  const std::wstring href = link ? link : L"";
  std::string html = "<p>";
  if (IsWebLink(href)) {
    html += "<a class=\"link_1\" target=\"_blank\" href=\"" + Escaped(href) + "\">" + Escaped(text) + "</a>";
  } else {
    html += Escaped(text);
  }
  html += "</p>";
  status.set_html(html);
  status.update(true);
}

void CHTMLSkinBase::SetDocked(BOOL docked) {
  InterlockedExchange(&docked_, docked ? 1 : 0);
  if (ownerFrame_ && ::IsWindow(ownerFrame_) && docked)
    SendMessageW(m_hWnd, WM_FRAME_MOVE_BESIDE, reinterpret_cast<WPARAM>(ownerFrame_), 0);
  if (!dock_.is_valid()) return;
  dock_.set_style_attribute("display", L"block");
  dock_.set_style_attribute("foreground-image", docked ? L"url(dock.png)" : L"url(undock.png)");
  dom::element::root_element(m_hWnd).update(false);
}

int CHTMLSkinBase::HitTest(POINT screen) const {
  POINT p = screen;
  ScreenToClient(m_hWnd, &p);
  if (Inside(icon_, p)) return HTSYSMENU;
  if (Inside(caption_, p)) return HTCAPTION;
  if (IsTopMost() || Inside(minimize_, p) || Inside(maximize_, p) || Inside(close_, p)) return HTCLIENT;
  if (Inside(corner_, p)) return HTBOTTOMRIGHT;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  const int border = EdgeHitCode(client, p, kBorderBand);
  if (border != HTCLIENT) return border;
  if (content_.is_valid()) {
    const RECT box = content_.get_location(ROOT_RELATIVE | CONTENT_BOX);
    if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) return HTCLIENT;
  }
  return HTCAPTION;
}

void CHTMLSkinBase::OnSize() {
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (IsZoomed(m_hWnd)) {
    SetWindowRgn(m_hWnd, nullptr, TRUE);
  } else {
    SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 2, 2), TRUE);
  }
  for (HWND satellite : satellites_)
    PostMessageW(satellite, WM_FRAME_MOVE_BESIDE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CHTMLSkinBase::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!info || !contentWindow_ || !::IsWindow(contentWindow_)) return;
  info->ptMinTrackSize = POINT{GetDefaultWidth(), GetDefaultHeight()};
  const RECT full = CFullScreen::CalcFullScreenRect(m_hWnd, contentWindow_);
  const POINT size{full.right - full.left, full.bottom - full.top};
  info->ptMaxSize = size;
  info->ptMaxTrackSize = IsFixedSize() ? info->ptMinTrackSize : size;
}

void CHTMLSkinBase::OnKeyDown(WPARAM key) {
  if (key == VK_F11) {
    DebugPrintf(L"-HTMLFRAME--F11----KeyDown\r\n");
    AttachFullScreen();
    if (fullScreen_.IsFullScreen()) {
      fullScreen_.Leave();
    } else {
      fullScreen_.Enter();
    }
  } else if (key == VK_ESCAPE && fullScreen_.IsFullScreen()) {
    fullScreen_.Leave();
  }
}

}  // namespace htmlayout
