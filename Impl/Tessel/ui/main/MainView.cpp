#include "Tessel/ui/main/MainView.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

namespace {

// Where a press does not drag the window; every other point of the page does. Each button and
// command is one: a press that starts a drag never reaches the button (its menu stays shut).
const char* const kNoDragIds[] = {"BTN_OPTIONS",   "BTN_MINIMIZE",   "BTN_MAXIMIZE",  "BTN_CLOSE",    "CTRL_AVATAR",
                                  "CTRL_TAB",      "BTN_STATUS",     "TEXT_FULLNAME", "BOX_PERSONMSG",
                                  "BOX_APPS",      "BTN_ADDFRIEND",  "CMD_INFO",      "CMD_COURSE",   "CMD_CLASSROOM",
                                  "CMD_HOME",      "CMD_ADDFRIEND",  "CMD_MAIN",      "BTN_MEETINGS", "BTN_CONTACTS",
                                  "BTN_HELP",      "CMD_UCENTER",    "CMD_SEARCHFRIEND", "CMD_NEWS",  "CMD_OPTIONS"};

// Menu items whose windows open elsewhere; the main window claims them.
const wchar_t* const kOpenedElsewhere[] = {L"MENUITEM_SYSMSG", L"MENUITEM_TEST"};

template <size_t N>
bool OneOf(const std::wstring& id, const wchar_t* const (&ids)[N]) {
  for (const wchar_t* candidate : ids) {
    if (id == candidate) return true;
  }
  return false;
}

template <class Event>
const Event* EventOf(WPARAM wParam) {
  return dynamic_cast<const Event*>(reinterpret_cast<SmartData::IData*>(wParam));
}

}  // namespace

std::wstring CMainView::GetCaption() const { return GetLanguageTable().GetText(L"KIVO"); }

element CMainView::Find(const char* id) const {
  element root = GetRootElement();
  return root.is_valid() ? root.find_first("[id='%s']", id) : element();
}

HWND CMainView::Frame() const { return frame_ ? frame_ : GetParent(m_hWnd); }

LRESULT CMainView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (std::wstring(element(request->helement).attribute("id")) != L"CTRL_TAB" || tabs_.IsWindow()) return 0;
  RECT rect{0, 0, 0, 0};
  request->outControlHwnd = tabs_.Create(request->inHwndParent, rect, nullptr, kViewStyle, 0, 0);
  return 0;
}

LRESULT CMainView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window || window != tabs_.m_hWnd) return 0;
  notice->inoutControlHwnd = nullptr;
  ::DestroyWindow(window);
  return 0;
}

BOOL CMainView::OfferToTabStrip(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!tabs_.IsWindow()) return FALSE;
  return tabs_.ProcessWindowMessage(tabs_.m_hWnd, message, wParam, lParam, result, 0);
}

LRESULT CMainView::OnDocumentComplete() {
  ClearNoDragElements();
  for (const char* id : kNoDragIds) {
    if (Find(id).is_valid()) AddNoDragElement(id);
  }
  const std::wstring caption = GetCaption();
  SendMessageW(GetParent(m_hWnd), htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
  return 0;
}

BOOL CMainView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message == htmlayout::WM_HTML_OPTIONS) {
    // The system settings window opens from the options menu's handler as well.
    result = 0;
    return OnMenuCommand(L"MENUITEM_OPT_SYS");
  }
  if (OnUiEvent(window, message, wParam, lParam, result)) return TRUE;
  const bool broadcast = (message >= 7001 && message <= 7302) || (message >= 8601 && message <= 8726);
  if (broadcast) return OfferToTabStrip(window, message, wParam, lParam, result);
  if (message != WM_HTMLCOMMAND) return FALSE;
  const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
  if (!record) return FALSE;
  result = 0;
  return OnCommand(static_cast<int>(wParam), record->id, record->element, result);
}

// TRUE for the events the main view claims (Apps, LoginFailed); the others it acts on go on to the
// tab strip.
BOOL CMainView::OnUiEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  int* answer = reinterpret_cast<int*>(lParam);
  switch (message) {
    case UI::AppsT<UI::UiData>::kType: {
      const auto* apps = EventOf<UI::AppsT<UI::UiData>>(wParam);
      result = apps ? OnUiData_Apps(*apps) : 0;
      if (answer) *answer = 1;
      return TRUE;
    }
    case UI::LoginFailedT<UI::UiData>::kType:
      OnUiData_LoginFailed();
      if (answer) *answer = 1;
      result = 0;
      return TRUE;
    case UI::ClientStateChangedT<UI::UiData>::kType:
      frame_ = window;  // the frame's own handle, also when the view has no window
      if (const auto* changed = EventOf<UI::ClientStateChangedT<UI::UiData>>(wParam)) {
        OnUiData_ClientStateChanged(changed->state);
      }
      break;
    case UI::PersonInfoChangedT<UI::UiData>::kType:
      OnUiData_PersonInfoChanged();
      break;
    case UI::CloseQueryT<UI::UiData>::kType:
      frame_ = window;
      OnUiData_CloseQuery();
      break;
    default:
      return FALSE;
  }
  if (answer) *answer = 0;
  result = 0;
  return FALSE;  // the tab strip sees it too
}

void CMainView::OnUiData_ClientStateChanged(int state) {
  Tessel* core = Tessel::Instance();
  switch (state) {
    case Tessel::kOnline:
      LoadApps();
      OnUiData_PersonInfoChanged();
      PostMessageW(Frame(), Tessel::kFrameBringToFront, 1, 0);
      break;
    case Tessel::kOffline:
    case Tessel::kLoggingIn:
    case Tessel::kLoggingOff:
      // Never a null handle: that would close every frame.
      if (HWND frame = Frame()) core->CloseFrame(frame);
      break;
  }
}

// The window never closes on a close request: online it hides (the tray brings it back), and
// otherwise the client ends.
void CMainView::OnUiData_CloseQuery() {
  Tessel* core = Tessel::Instance();
  if (core->GetClientState() == Tessel::kOnline) {
    ShowWindow(Frame(), SW_HIDE);
    return;
  }
  PostMessageW(core->GetHwnd(), Tessel::kMsgExit, Tessel::kExitEnd, 0);
}

BOOL CMainView::OnCommand(int code, const std::wstring& id, HELEMENT element_, LRESULT& result) {
  switch (code) {
    case HTMLCMD_POPUP_REQUEST:
      return OnMenuPopup(id, element_);
    case HTMLCMD_MENU_ITEM:
      return OnMenuCommand(id);
    case HTMLCMD_COMMAND:
      return OnClickCommand(id);
    case HTMLCMD_BUTTON_CLICK:
      return OnButtonCommand(id, result);
  }
  return FALSE;
}

BOOL CMainView::OnMenuCommand(const std::wstring& id) {
  if (id == L"MENUITEM_OPT_USER") {
    MsgrMgr::Instance()->ShowMyInfo();
  } else if (id == L"MENUITEM_LOGOFF") {
    ConfirmExit(L"MSGBOX_LOGOFFKIVO", Tessel::kExitLogoff);
  } else if (id == L"MENUITEM_EXIT") {
    ConfirmExit(L"MSGBOX_EXITKIVO", Tessel::kExitEnd);
  } else if (id == L"CHS" || id == L"CHT" || id == L"ENG" || id == L"JPN") {
    ChangeLanguage(id);
  } else if (id == L"MENUITEM_CREATECATA") {
    tabs_.Trees().Friends().EditCategory();  // a new friend category, as the friend tree's own menu makes
  } else if (!OnOpenCommand(id) && !OneOf(id, kOpenedElsewhere)) {
    return FALSE;
  }
  return TRUE;
}

BOOL CMainView::OnClickCommand(const std::wstring& id) {
  if (id == L"CMD_NEWS") {
    MsgrMgr::Instance()->ShowNews(std::wstring());
  } else if (id == L"CTRL_AVATAR") {
    MsgrMgr::Instance()->ShowUserProfile(Tessel::Instance()->GetUserId());
  } else if (!OnOpenCommand(id)) {
    return FALSE;
  }
  return TRUE;
}

BOOL CMainView::OnButtonCommand(const std::wstring& id, LRESULT& result) {
  if (id == L"BTN_EDIT_CLEAR") {
    SetText("TEXT_PERSONMSG", std::wstring());
  } else if (id == L"BTN_EDIT_OK") {
    OnEditOk();
  } else if (id == L"BTN_LOGIN") {
    result = OnLogin();
  } else if (id == L"BTN_REGISTER" || id == L"BTN_GETPWD") {
    CTools::OpenUrl(GetAppConfig()->GetString(L"url", id == L"BTN_REGISTER" ? L"register" : L"getpwd").c_str());
  } else if (id == L"BTN_CANCEL_LOGIN") {
    Tessel::Instance()->CancelLogin();
  } else if (id == L"BTN_CLEAR_EMAIL" || id == L"BTN_CLEAR_PWD") {
    SetText(id == L"BTN_CLEAR_EMAIL" ? "CTRL_USEREMAIL" : "CTRL_USERPWD", std::wstring());
  } else if (!OnOpenCommand(id)) {
    return FALSE;
  }
  return TRUE;
}

void CMainView::ConfirmExit(const wchar_t* key, int code) {
  const std::wstring text = GetLanguageTable().GetText(key);
  if (CTools::MsgBox(m_hWnd, text.c_str(), nullptr, MB_OKCANCEL | MB_SYSTEMMODAL) != IDOK) return;
  PostMessageW(Tessel::Instance()->GetHwnd(), Tessel::kMsgExit, static_cast<WPARAM>(code), 0);
}

void CMainView::SetText(const char* id, const std::wstring& text) {
  element el = Find(id);
  if (!el.is_valid()) return;
  el.set_value(json::value(text));
  el.update();
}
