#include "Tessel/ui/main/WebView.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/framework/HTMLSkin.h"
#include "Tessel/ui/framework/NVWebExternal.h"
#include "Tessel/ui/framework/PageBrowsers.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tools.h"

namespace {

typedef UI::UrlCommandT<UI::UiData> UrlCommand;

int Number(const UrlCommand& command, const wchar_t* name) {
  return TextToInt(GetCommandParam(command, name));
}

// A login by user id is taken only from the system's own pages over https (the bridge also
// checked the top document), and only once the person agreed: any page may call the bridge, and
// one of the system's may show what someone else put there.
void LogInByUserId(HWND owner, int userId, const std::wstring& token, const std::wstring& origin) {
  if (userId < 1 || !IsSecureSystemOrigin(origin)) return;
  const std::wstring text = GetFilledText(L"WEB_CONFIRM_LOGIN", L"%USERNAME%", std::to_wstring(userId));
  if (CTools::MsgBox(owner, text.c_str(), nullptr, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  Tessel::Instance()->BindUser(userId, token.empty() ? nullptr : token.c_str());
}

}  // namespace

BOOL CWebView::Init(int, int showCommandBar, const wchar_t* url) {
  url_ = url ? url : L"";
  showCommandBar_ = showCommandBar;
  return TRUE;
}

std::wstring CWebView::GetCaption() const { return GetLanguageTable().GetText(L"KIVO"); }

HWND CWebView::Frame() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

BOOL CWebView::PreTranslateMessage(MSG* msg) { return PageBrowsers::ForwardToFocused(msg, {&browser_}); }

BOOL CWebView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  int* answer = reinterpret_cast<int*>(lParam);
  switch (message) {
    case NVWebCtrl::kMsgStatusText:
      ::SendMessageW(Frame(), htmlayout::WM_FRAME_STATUS, wParam, 0);
      result = 0;
      return TRUE;
    case NVWebCtrl::kMsgProgress:
      result = OnProgress(static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return TRUE;
    case NVWebCtrl::kMsgTitle:
      ::SendMessageW(Frame(), htmlayout::WM_FRAME_CAPTION, wParam, 0);
      result = 0;
      return TRUE;
    case NVWebCtrl::kMsgNavigateComplete:
      result = OnNavigateComplete();
      return TRUE;
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      result = 0;
      return record && wParam == HTMLCMD_BUTTON_CLICK && OnCommand(record->id);
    }
    case UI::CloseQueryT<UI::UiData>::kType:
      if (answer) *answer = 1;
      result = 0;
      return TRUE;
    case UrlCommand::kType: {
      const auto* command = dynamic_cast<const UrlCommand*>(reinterpret_cast<SmartData::IData*>(wParam));
      const BOOL handled = command && OnUrlCommand(*command);
      if (answer) *answer = handled ? 1 : 0;
      result = 0;
      return handled;
    }
  }
  return FALSE;
}

LRESULT CWebView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (htmlayout::dom::element(request->helement).attribute("id") != L"webpage") return 0;
  if (url_.empty()) {
    url_ = GetAppConfig()->GetString(L"im", L"popup");
    if (!url_.empty()) CTools::ExpandUrl(url_);
  }
  if (url_.empty()) return 0;
  request->outControlHwnd = browser_.Create(request->inHwndParent, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0},
                                            url_.c_str(), 0, 0x56000000, 0);
  return 0;
}

LRESULT CWebView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  PageBrowsers::DestroyControl(notice, {&browser_});
  return 0;
}

LRESULT CWebView::OnDocumentComplete() {
  SetDisplay("cmdbar", showCommandBar_ ? L"block" : L"none");
  htmlayout::dom::element root = GetRootElement();
  if (!root.is_valid()) return 0;
  // The page and the indicator start below a shown command bar.
  for (const char* id : {"webpage", "loading"}) {
    htmlayout::dom::element below = root.find_first("[id='%s']", id);
    if (below.is_valid()) below.set_style_attribute("top", showCommandBar_ ? L"33px" : L"0px");
  }
  root.update(true);
  if (!browser_.m_hWnd) ShowLoading(false);  // nothing to load: the page stays empty
  return 0;
}

BOOL CWebView::OnCommand(const std::wstring& id) {
  Platform::WebBrowser* browser = browser_.GetBrowser();
  if (id == L"BTN_BACK") {
    if (browser && browser_.CanGoBack()) browser->GoBack();
  } else if (id == L"BTN_FORWARD") {
    if (browser && browser_.CanGoForward()) browser->GoForward();
  } else if (id == L"BTN_REFRESH") {
    if (browser) browser->Refresh();
  } else {
    return FALSE;
  }
  return TRUE;
}

void CWebView::SetDisplay(const char* id, const wchar_t* display) {
  htmlayout::dom::element root = GetRootElement();
  if (!root.is_valid()) return;
  htmlayout::dom::element found = root.find_first("[id='%s']", id);
  if (found.is_valid()) found.set_style_attribute("display", display);
}

void CWebView::ShowLoading(bool loading) {
  SetDisplay("loading", loading ? L"block" : L"none");
  SetDisplay("webpage", loading ? L"none" : L"block");
  htmlayout::dom::element root = GetRootElement();
  if (root.is_valid()) root.update(true);
}

LRESULT CWebView::OnProgress(LONG progress, LONG maximum) {
  if (progress > 0 && maximum > 0) ShowLoading(progress < maximum);
  return 0;
}

// The login hand-over is the browser control's own (to the system's pages only); the window only
// shows the page.
LRESULT CWebView::OnNavigateComplete() {
  ShowLoading(false);
  return 0;
}

BOOL CWebView::OnUrlCommand(const UrlCommand& command) {
  const std::wstring name = LowerText(command.command);
  const bool ours = name == L"closeframe" || name == L"resize" || name == L"fullscreen" || name == L"validate" ||
                    name == L"validate_ex";
  // Another window's page asked: that window carries it out when the core offers it there.
  if (!ours || !browser_.m_hWnd || GetCommandParam(command, L"browser") != BrowserWindowText(browser_.m_hWnd)) {
    return FALSE;
  }
  const std::wstring origin = GetCommandParam(command, L"origin");
  if (name == L"closeframe") {
    Tessel::Instance()->CloseFrame(Frame());
  } else if (name == L"resize") {
    const int width = Number(command, L"width");
    const int height = Number(command, L"height");
    if (width >= 1 && height >= 1) {
      ::SendMessageW(Frame(), htmlayout::WM_FRAME_CENTER, MAKEWPARAM(width, height + 64), 0);
    }
  } else if (name == L"fullscreen") {
    ::SendMessageW(Frame(), htmlayout::WM_FRAME_FULLSCREEN, 0, 0);
  } else if (name == L"validate") {
    LogInByUserId(Frame(), Number(command, L"param"), std::wstring(), origin);
  } else if (!GetCommandParam(command, L"token").empty()) {
    LogInByUserId(Frame(), Number(command, L"uid"), GetCommandParam(command, L"token"), origin);
  }
  return TRUE;
}
