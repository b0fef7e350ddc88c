// The client's embedded web browser: a child window (usually of a page's widget element) that
// shows a web page with the script bridge as its window.external, reports status text (4425),
// progress (4426), title (4427) and completed navigation (4428) to its parent, hands the
// logged-in user's login to the system's own pages once, and toggles full screen with F11.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Platform/webbrowser/WebBrowser.h"
#include "Tessel/ui/framework/NVWebExternal.h"

class NVWebCtrl : public ATL::CWindowImpl<NVWebCtrl>, public Platform::WebBrowserEvents {
 public:
  DECLARE_WND_CLASS_EX(L"NVWebCtrl", 0, COLOR_WINDOW + 1)

  enum : UINT { kMsgStatusText = 4425, kMsgProgress = 4426, kMsgTitle = 4427, kMsgNavigateComplete = 4428 };

  NVWebCtrl() = default;
  ~NVWebCtrl() override;

  // Shows `url` (placeholders expanded; "about:blank" when empty or no web address). Style 0 is a
  // visible child.
  HWND Create(HWND parent, const RECT& rect, const wchar_t* url, int unused = 0, DWORD style = 0, DWORD exStyle = 0);
  // Calls the page's global function with the texts in order; false when there is no page or
  // no such function, or the call failed.
  bool CallScript(const std::wstring& function, const std::vector<std::wstring>& args);

  // The hosted browser, null before creation, after destruction and without a display.
  Platform::WebBrowser* GetBrowser() const { return browser_.get(); }
  bool CanGoBack() const { return canGoBack_; }
  bool CanGoForward() const { return canGoForward_; }
  bool IsSecure() const { return secure_; }
  bool IsLoginPending() const { return loginPending_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  void StatusTextChange(const std::wstring& text) override;
  void ProgressChange(LONG progress, LONG progressMax) override;
  void CommandStateChange(LONG command, bool enable) override;
  void TitleChange(const std::wstring& title) override;
  void NavigateComplete2(const std::wstring& url) override;
  void DocumentComplete(const std::wstring& url, bool topLevel) override;
  void SetSecureLockIcon(LONG state) override;

 private:
  void OnCreate();
  void OnDestroy();
  void ToggleFullScreen();
  void HandOverLogin(const std::wstring& url);

  std::unique_ptr<Platform::WebBrowser> browser_;
  NVWebExternal external_;
  std::wstring startUrl_;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool secure_ = false;
  bool loginPending_ = true;
};
