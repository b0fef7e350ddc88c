// The web-browser plug-in's page: a child window of the host control whose child, the browser's
// host window, shows the web page over the whole page. Its current address is the one last asked
// for (OpenURL) or last navigated to by the page itself; each change is posted to the window as
// message 2024 with wParam 1, which tells the handler and sends the page info
// <page id type creator status><content url="..." /></page>.
//
// Received page info opens its address only when it is a web address (http, https) and the
// local member does not present the page: the presenter's page follows no one else.
#pragma once

#include <memory>
#include <string>

#include "Platform/user/AtlWindow.h"
#include "Platform/webbrowser/WebBrowser.h"
#include "Tessel/kivoshare_browser/KivoShare_Browser.h"
#include "Tessel/kivoshare_browser/WebUIController.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"

class CBrowserPage : public ATL::CWindowImpl<CBrowserPage>,
                     public CSharePluginPageT<KivoShare_Browser::Handler>,
                     public IUrlChangeNotify {
 public:
  DECLARE_WND_CLASS_EX(L"Tessel.BrowserPage", 0, COLOR_WINDOW + 1)

  CBrowserPage() = default;
  ~CBrowserPage() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // CSharePluginPage.
  HWND PageWindow() const override { return m_hWnd; }
  HWND CreatePageWindow(HWND parent) override;
  TiXmlDocument* BuildPageInfo() override;
  void ApplyPageInfo(const std::string& text) override;
  bool IsReady() override { return m_hWnd && browser_; }

  // IUrlChangeNotify.
  void OnUrlChange(const wchar_t* url) override;

  void OpenURL(const std::wstring& url);
  void Snapshot(const std::wstring& path);

 protected:
  void NotifyChanged(LPARAM) override { handler_->OnUrlChanged(currentUrl_.c_str()); }

 private:
  bool OnCreate();
  void OnSize();
  void Release();

  std::wstring currentUrl_;
  HWND host_ = nullptr;
  std::unique_ptr<Platform::WebBrowser> browser_;
  CWebUIController controller_;
};
