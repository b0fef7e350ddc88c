#include "Tessel/ui/main/NotifyWnd.h"

#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/htmlayout/ResourceHost.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/core/Tools.h"

namespace {

const wchar_t kPageName[] = L"notify";
const wchar_t kPageType[] = L"htm";

const DWORD kShowAnimation = AW_BLEND | AW_ACTIVATE | AW_CENTER;
const DWORD kHideAnimation = AW_HIDE | AW_CENTER;
const DWORD kAnimationMs = 200;

// Touched on the user-interface thread only.
int g_stackSlot = 0;

bool LoadPage(HWND window) {
  static HMODULE resources = LoadLibraryW(L"ResDll.dll");
  HRSRC found = resources ? FindResourceW(resources, kPageName, kPageType) : nullptr;
  if (!found) return false;
  HTMLayoutSetCallback(window, &htmlayout::resource_callback, resources);
  const auto* bytes = static_cast<LPCBYTE>(LockResource(LoadResource(resources, found)));
  return WTL::LoadPageHtml(window, bytes, SizeofResource(resources, found), nullptr);
}

}  // namespace

CNotifyWnd::CNotifyWnd() : htmlayout::event_handler(HANDLE_BEHAVIOR_EVENT) {}

int CNotifyWnd::StackSlot() { return g_stackSlot; }

HWND CNotifyWnd::Create(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds) {
  content_ = content ? content : L"";
  caption_ = caption ? caption : L"";
  link_ = link ? link : L"";
  secondsToLive_ = seconds;
  int slot = ++g_stackSlot;
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // A stack that would pass the top of the work area starts again at the bottom.
  if (slot * kHeight > area.bottom - area.top || slot < 1) g_stackSlot = slot = 1;
  RECT rect;
  rect.right = area.right - kRightMargin;
  rect.left = rect.right - kWidth;
  rect.bottom = area.bottom - kSlotStep * (slot - 1);
  rect.top = rect.bottom - kHeight;
  return CWindowImpl::Create(nullptr, rect, nullptr, 0x90000000, 0x88);
}

BOOL CNotifyWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return FALSE;
  // The shape follows every size before the page sees it; the page sizes itself too.
  if (message == WM_SIZE) RoundCorners();
  BOOL engineHandled = FALSE;
  result = HTMLayoutProcND(window, message, wParam, lParam, &engineHandled);
  switch (message) {
    case WM_CREATE:
      OnCreate();
      result = 0;
      return TRUE;
    case WM_TIMER:
      OnTimer(wParam);
      result = 0;
      return TRUE;
    case WM_CLOSE:
      KillTimer(window, kCountdownTimer);
      DestroyWindow();
      result = 0;
      return TRUE;
    case WM_DESTROY:
      detach_window(window);
      AnimateWindow(window, kAnimationMs, kHideAnimation);
      --g_stackSlot;
      result = 0;
      return TRUE;
  }
  return engineHandled;
}

void CNotifyWnd::OnCreate() {
  attach_window(m_hWnd);
  if (LoadPage(m_hWnd)) ShowTexts();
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

// The page is complete once it has loaded; elements it lacks are skipped.
void CNotifyWnd::ShowTexts() {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  if (!root.is_valid()) return;
  if (!caption_.empty()) {
    if (htmlayout::dom::element caption = root.find_first("[id='caption']")) caption.set_text(caption_);
  }
  if (htmlayout::dom::element content = root.find_first("[id='CTRL_CONTENT']")) content.set_text(content_);
  if (link_.empty()) {
    if (htmlayout::dom::element more = root.find_first("[id='BTN_MORE']")) more.set_style_attribute("display", L"none");
  }
  HTMLayoutUpdateElement(root, TRUE);
}

void CNotifyWnd::OnTimer(UINT_PTR id) {
  if (id != kCountdownTimer) return;
  if (--secondsToLive_ == 0) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

BOOL CNotifyWnd::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd != BUTTON_CLICK) return FALSE;
  const std::wstring id = htmlayout::dom::element(params.heTarget).attribute("id");
  if (id == L"BTN_MORE") {
    CTools::OpenUrl(link_.c_str());  // the pop-up stays open
    return TRUE;
  }
  if (id == L"BTN_CLOSE2") {
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return TRUE;
  }
  return FALSE;
}
