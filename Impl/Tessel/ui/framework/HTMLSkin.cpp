// The skin's life and its message maps: creation (icon, loop registration, core registration, the
// skin page and its content view), destruction, the closing protocol and the order in which skin,
// frame and view see a message.
#include "Tessel/ui/framework/HTMLSkin.h"

#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Platform/htmlayout/Behavior.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/Sync.h"
#include "Platform/user/Layered.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowIcon.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/PageData.h"

namespace htmlayout {

CHTMLSkinBase::CHTMLSkinBase() : event_handler(HANDLE_BEHAVIOR_EVENT) {}

CHTMLSkinBase::~CHTMLSkinBase() = default;

BOOL CHTMLSkinBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (SkinMessage(window, message, wParam, lParam, result)) return TRUE;
  if (CoreMessage(window, message, wParam, lParam, result)) return TRUE;
  return GetFrameView().ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

BOOL CHTMLSkinBase::SkinMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_KEYDOWN) {
    OnKeyDown(wParam);
    result = 0;
    return TRUE;
  }
  if (message == WM_SIZE) OnSize();
  BOOL engineHandled = FALSE;
  const LRESULT engineResult = HTMLayoutProcND(window, message, wParam, lParam, &engineHandled);
  if (engineHandled) {
    result = engineResult;
    return TRUE;
  }
  result = 0;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_NCHITTEST:
      result = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return TRUE;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      return TRUE;  // the window has no non-client area
    case WM_NCACTIVATE:
      result = 1;
      return TRUE;
  }
  return FrameMessage(message, wParam, lParam, result);
}

// What the skin leaves: the frame's own part of the map.
BOOL CHTMLSkinBase::CoreMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  int* answer = reinterpret_cast<int*>(lParam);
  switch (message) {
    case WM_CREATE:
      SetCaption(GetFrameView().GetCaption().c_str());
      result = 0;
      return TRUE;
    case WM_DESTROY:
      result = 0;
      return TRUE;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      result = 0;
      return TRUE;
    case UI::QueryFrameT<UI::UiData>::kType:
      result = AnswerQuery(wParam, answer);
      return result != 0;
    case UI::CloseFrameT<UI::UiData>::kType:
      // The view sees it while it still has its window; the frame object is gone once the window
      // is, so nothing of it is touched afterwards. Left unclaimed, so that a close offered to
      // every frame reaches every one.
      GetFrameView().ProcessWindowMessage(window, message, wParam, lParam, result, 0);
      if (answer) *answer = 0;
      result = 0;
      ::DestroyWindow(window);
      return TRUE;
  }
  return FALSE;
}

LRESULT CHTMLSkinBase::AnswerQuery(WPARAM wParam, int* answer) {
  const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam));
  CHTMLViewBase& view = GetFrameView();
  const bool match = query && query->kind == GetFrameKind() && (query->key < 1 || query->key == view.GetFrameKey1()) &&
                     (query->key2 < 1 || query->key2 == view.GetFrameKey2()) &&
                     (query->text_key.empty() || query->text_key == view.GetFrameKeyText());
  if (answer) *answer = match ? 1 : 0;
  return match ? reinterpret_cast<LRESULT>(m_hWnd) : 0;
}

void CHTMLSkinBase::OnCreate() {
  CLibResource* library = GetLibResource();
  // One icon for every frame of the process: a window does not own the icon it shows.
  static HICON icon = library ? Platform::LoadIconResource(library->GetModule(), L"KIVO") : nullptr;
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  if (WTL::CMessageLoop* loop = WTL::CAppModule().GetMessageLoop()) {
    loop->AddMessageFilter(this);
    loop->AddIdleHandler(this);
  }
  if (IsAppFrame()) Tessel::Instance()->RegisterFrame(m_hWnd);
  HTMLayoutSetCallback(m_hWnd, &NotifyCallback, this);
  attach_window(m_hWnd);
  const CLibResource::Data page = library ? library->LoadFileResource(GetSkinFile().c_str()) : CLibResource::Data();
  // With the media of the system's contrast setting, as the view's page: title bar and borders
  // take the contrast look too.
  if (page) WTL::LoadPageHtml(m_hWnd, static_cast<const BYTE*>(page.bytes), page.size, nullptr);
  FindSkinElements();
  if (ownerFrame_ && ::IsWindow(ownerFrame_)) {
    PostMessageW(ownerFrame_, WM_FRAME_ADD_SATELLITE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    SetDocked(TRUE);
  } else if (dock_.is_valid()) {
    dock_.set_style_attribute("display", L"none");
  }
  dom::element::root_element(m_hWnd).update(false);
}

void CHTMLSkinBase::FindSkinElements() {
  dom::element root = dom::element::root_element(m_hWnd);
  const struct {
    const char* id;
    dom::element* slot;
  } elements[] = {{"window-caption", &caption_}, {"BTN_MINIMIZE", &minimize_},    {"BTN_MAXIMIZE", &maximize_},
                  {"BTN_CLOSE", &close_},        {"BTN_OPTIONS", &options_},     {"window-dock", &dock_},
                  {"window-icon", &icon_},       {"window-fullscreen", &fullScreenElement_},
                  {"window-skin", &skin_},       {"corner", &corner_},           {"status", &status_},
                  {"window-content", &content_}};
  for (const auto& e : elements) *e.slot = root.find_first("[id='%s']", e.id);
}

void CHTMLSkinBase::OnDestroy() {
  if (WTL::CMessageLoop* loop = WTL::CAppModule().GetMessageLoop()) {
    loop->RemoveMessageFilter(this);
    loop->RemoveIdleHandler(this);
  }
  if (IsAppFrame()) Tessel::Instance()->UnregisterFrame(m_hWnd);
  if (ownerFrame_ && ::IsWindow(ownerFrame_))
    PostMessageW(ownerFrame_, WM_FRAME_REMOVE_SATELLITE, reinterpret_cast<WPARAM>(m_hWnd), 0);
  detach_window(m_hWnd);
  AnimateWindow(m_hWnd, 500, AW_HIDE | AW_BLEND);
}

// The view decides: only a non-zero answer to the close query lets the core close the frame. A
// close asked for while the view is still deciding is dropped.
void CHTMLSkinBase::OnClose() {
  if (InterlockedExchange(&closing_, 1) != 0) return;
  UI::CloseQueryT<UI::UiData> query;
  int answer = 0;
  Tessel* core = Tessel::Instance();
  core->PerformData(m_hWnd, &query, &answer);
  if (answer != 0 && ::IsWindow(m_hWnd)) core->CloseFrame(m_hWnd);
  InterlockedExchange(&closing_, 0);
}

// F11 and, while full screen, Escape are the frame's whichever window of it holds the focus: the
// page's edits and controls would take them otherwise, and the frame would never see them.
BOOL CHTMLSkinBase::PreTranslateMessage(MSG* msg) {
  const bool fullScreenKey =
      msg->message == WM_KEYDOWN && (msg->wParam == VK_F11 || (msg->wParam == VK_ESCAPE && fullScreen_.IsFullScreen()));
  if (fullScreenKey && m_hWnd && msg->hwnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    OnKeyDown(msg->wParam);
    return TRUE;
  }
  return GetFrameView().PreTranslateMessage(msg);
}

LRESULT CALLBACK CHTMLSkinBase::NotifyCallback(UINT message, WPARAM, LPARAM lParam, LPVOID param) {
  if (message != WM_NOTIFY || !lParam) return 0;
  return static_cast<CHTMLSkinBase*>(param)->OnNotify(reinterpret_cast<NMHDR*>(lParam));
}

LRESULT CHTMLSkinBase::OnNotify(NMHDR* header) {
  switch (header->code) {
    case HLN_CREATE_CONTROL: {
      auto* request = reinterpret_cast<LPNMHL_CREATE_CONTROL>(header);
      if (dom::element(request->helement).attribute("id") != L"window-content") return 0;
      contentWindow_ = CreateView(request->inHwndParent);
      request->outControlHwnd = contentWindow_;
      if (contentWindow_) SetFocus(contentWindow_);
      return 0;
    }
    case HLN_DESTROY_CONTROL: {
      auto* request = reinterpret_cast<LPNMHL_DESTROY_CONTROL>(header);
      if (request->inoutControlHwnd == contentWindow_) request->inoutControlHwnd = nullptr;
      return 0;
    }
    case HLN_LOAD_DATA:
      ServeLibraryResource(m_hWnd, reinterpret_cast<LPNMHL_LOAD_DATA>(header));
      return 0;
    case HLN_ATTACH_BEHAVIOR:
      behavior::handle(reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(header));
      return 0;
  }
  return 0;
}

BOOL CHTMLSkinBase::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd != BUTTON_CLICK) return FALSE;
  const dom::element target(params.heTarget);
  if (!target.is_valid()) return FALSE;
  if (target == minimize_) {
    ShowWindow(m_hWnd, SW_MINIMIZE);
  } else if (target == maximize_) {
    ToggleMaximize();
  } else if (target == close_) {
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  } else if (target == dock_) {
    SetDocked(docked_ ? FALSE : TRUE);
  } else if (target == fullScreenElement_) {
    PostMessageW(m_hWnd, WM_FRAME_FULLSCREEN, 0, 0);
    return FALSE;
  } else if (target == options_) {
    PostMessageW(contentWindow_, WM_HTML_OPTIONS, 0, 0);
    return FALSE;
  } else {
    return FALSE;
  }
  return TRUE;
}

}  // namespace htmlayout
