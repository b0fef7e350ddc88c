#include "Tessel/ui/framework/NVWebCtrl.h"

#include "Common/PageValues.h"
#include "Platform/kernel/Debug.h"
#include "Platform/user/User.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"

NVWebCtrl::~NVWebCtrl() {
  if (IsWindow()) DestroyWindow();
}

HWND NVWebCtrl::Create(HWND parent, const RECT& rect, const wchar_t* url, int, DWORD style, DWORD exStyle) {
  // Addresses come from settings and downloads: a local file or a script does not open here.
  startUrl_ = url && IsWebAddress(url) ? url : L"about:blank";
  CTools::ExpandUrl(startUrl_, 0, nullptr);
  return ATL::CWindowImpl<NVWebCtrl>::Create(parent, rect, startUrl_.c_str(), style ? style : 0x56000000u, exStyle);
}

BOOL NVWebCtrl::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) {
  switch (message) {
    case WM_CREATE:
      result = DefWindowProc(message, wParam, lParam);
      OnCreate();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_KEYDOWN:
      if (wParam == VK_F11) ToggleFullScreen();
      result = 0;
      return TRUE;
    case WM_FORWARDMSG: {
      // A key or mouse message of the loop while the page has the focus: the page's own.
      const MSG* forwarded = reinterpret_cast<const MSG*>(lParam);
      result = forwarded && browser_ && browser_->TookInput(forwarded->message) ? 1 : 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void NVWebCtrl::OnCreate() {
  browser_ = Platform::WebBrowser::Create(m_hWnd);
  // Without a browser the window stays an empty child: no events, no login, no F11.
  if (!browser_) return;
  browser_->Advise(this);
  external_.SetBrowserWindow(m_hWnd);
  browser_->SetExternal(&external_);
  browser_->put_Silent(true);
  browser_->Navigate(startUrl_);
}

void NVWebCtrl::OnDestroy() {
  if (!browser_) return;
  browser_->Advise(nullptr);
  browser_.reset();
}

void NVWebCtrl::ToggleFullScreen() {
  OutputDebugStringW(L"CWebBrowser2 ---F11----KeyDown\r\n");
  if (browser_) browser_->put_FullScreen(!browser_->get_FullScreen());
}

bool NVWebCtrl::CallScript(const std::wstring& function, const std::vector<std::wstring>& args) {
  return browser_ && browser_->CallFunction(function, args);
}

void NVWebCtrl::StatusTextChange(const std::wstring& text) {
  SendMessageW(GetParent(m_hWnd), kMsgStatusText, reinterpret_cast<WPARAM>(text.c_str()), 0);
}

void NVWebCtrl::ProgressChange(LONG progress, LONG progressMax) {
  SendMessageW(GetParent(m_hWnd), kMsgProgress, static_cast<WPARAM>(progress), static_cast<LPARAM>(progressMax));
}

void NVWebCtrl::CommandStateChange(LONG command, bool enable) {
  if (command == Platform::CSC_NAVIGATEFORWARD) canGoForward_ = enable;
  if (command == Platform::CSC_NAVIGATEBACK) canGoBack_ = enable;
}

void NVWebCtrl::TitleChange(const std::wstring& title) {
  SendMessageW(GetParent(m_hWnd), kMsgTitle, reinterpret_cast<WPARAM>(title.c_str()), 0);
}

void NVWebCtrl::NavigateComplete2(const std::wstring&) {
  SendMessageW(GetParent(m_hWnd), kMsgNavigateComplete, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void NVWebCtrl::DocumentComplete(const std::wstring& url, bool) { HandOverLogin(url); }

void NVWebCtrl::SetSecureLockIcon(LONG state) { secure_ = state > 0; }

// Pages of the system's web services, served over https, see the user as logged in: with the
// login token when the core has one, else with the account and password. Other pages get neither.
void NVWebCtrl::HandOverLogin(const std::wstring& url) {
  if (!loginPending_ || !browser_) return;
  if (!IsSecureSystemUrl(url) || !IsSecureSystemUrl(browser_->LocationURL())) return;
  // The call runs the display's loop until the page answers, so another document may complete
  // meanwhile: it must not log in a second time.
  loginPending_ = false;
  const Tessel* core = Tessel::Instance();
  const bool ok = core->GetToken().empty() ? CallScript(L"kivoLogin", {core->GetAccount(), core->GetPassword()})
                                           : CallScript(L"validate", {core->GetAccount(), core->GetToken()});
  loginPending_ = !ok;
}
