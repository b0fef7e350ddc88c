#include "Tessel/ui/main/NotifyWnd.h"

#include <string>

#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Shell.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/core/Tools.h"

namespace {

const DWORD kShowAnimation = AW_BLEND | AW_ACTIVATE | AW_CENTER;
const DWORD kHideAnimation = AW_HIDE | AW_CENTER;
const DWORD kAnimationMs = 200;

// Touched on the user-interface thread only.
int g_stackSlot = 0;

}  // namespace

int CNotifyWnd::StackSlot() { return g_stackSlot; }

HWND CNotifyWnd::Create(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds) {
  content_ = content ? content : L"";
  caption_ = caption ? caption : L"";
  link_ = link ? link : L"";
  secondsToLive_ = seconds;
  int slot = ++g_stackSlot;
  inStack_ = true;
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // A stack that would pass the top of the work area starts again at the bottom.
  if (slot * kHeight > area.bottom - area.top || slot < 1) g_stackSlot = slot = 1;
  RECT rect;
  rect.right = area.right - kRightMargin;
  rect.left = rect.right - kWidth;
  rect.bottom = area.bottom - kSlotStep * (slot - 1);
  rect.top = rect.bottom - kHeight;
  bool gone = false;
  gone_ = &gone;
  HWND window = CHTMLViewBase::Create(nullptr, rect, nullptr, 0x90000000, 0x88);
  // A window destroyed while it was made has taken the object, its slot given back on the way.
  if (gone) return nullptr;
  gone_ = nullptr;
  if (window) return window;
  LeaveStack();
  delete this;
  return nullptr;
}

void CNotifyWnd::OnFinalMessage(HWND) {
  if (gone_) *gone_ = true;
  delete this;
}

void CNotifyWnd::LeaveStack() {
  if (!inStack_) return;
  inStack_ = false;
  --g_stackSlot;
}

BOOL CNotifyWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return FALSE;
  // The shape follows every size before the page sees it; the page sizes itself too.
  if (message == WM_SIZE) RoundCorners();
  if (CHTMLView<CNotifyWnd>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_TIMER:
      OnTimer(wParam);
      result = 0;
      return TRUE;
    case WM_CLOSE:
      KillTimer(window, kCountdownTimer);
      ::DestroyWindow(window);
      result = 0;
      return TRUE;
    case WM_DESTROY:
      AnimateWindow(window, kAnimationMs, kHideAnimation);
      LeaveStack();
      return FALSE;
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      result = 0;
      return record && wParam == HTMLCMD_BUTTON_CLICK && OnCommand(record->id);
    }
  }
  return FALSE;
}

void CNotifyWnd::OnCreate() {
  AnimateWindow(m_hWnd, kAnimationMs, kShowAnimation);
  if (secondsToLive_ > 0) SetTimer(m_hWnd, kCountdownTimer, 1000, nullptr);
}

// Corners cut by a 2 by 2 ellipse; the region's right and bottom edges lie a pixel inside the
// rectangle given, hence the one added.
void CNotifyWnd::RoundCorners() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  SetWindowRgn(m_hWnd, CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, 2, 2), TRUE);
}

// Elements the page lacks are skipped.
LRESULT CNotifyWnd::OnDocumentComplete() {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  if (!root.is_valid()) return 0;
  if (!caption_.empty()) {
    if (htmlayout::dom::element caption = root.find_first("[id='caption']")) caption.set_text(caption_);
  }
  if (htmlayout::dom::element content = root.find_first("[id='CTRL_CONTENT']")) content.set_text(content_);
  if (link_.empty()) {
    if (htmlayout::dom::element more = root.find_first("[id='BTN_MORE']")) more.set_style_attribute("display", L"none");
  }
  HTMLayoutUpdateElement(root, TRUE);
  return 0;
}

void CNotifyWnd::OnTimer(UINT_PTR id) {
  if (id != kCountdownTimer) return;
  if (--secondsToLive_ == 0) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

BOOL CNotifyWnd::OnCommand(const std::wstring& id) {
  if (id == L"BTN_MORE") {
    OpenLink();  // the pop-up stays open
  } else if (id == L"BTN_CLOSE2") {
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  } else {
    return FALSE;
  }
  return TRUE;
}

// A notice carries what services and peers sent: its link opens only as a web address, and with
// none of the user's secrets filled in.
void CNotifyWnd::OpenLink() const {
  std::wstring url = link_;
  CTools::ExpandUrl(url, 0, nullptr, false);
  if (!IsWebAddress(url)) return;
  ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
