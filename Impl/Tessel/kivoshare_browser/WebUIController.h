// Listens to the page's browser: each navigation of the page itself goes to the page as its new
// address before it loads. Inner frames' navigations do not reach it.
#pragma once

#include <string>

#include "Platform/webbrowser/WebBrowser.h"

class IUrlChangeNotify {
 public:
  virtual void OnUrlChange(const wchar_t* url) = 0;

 protected:
  ~IUrlChangeNotify() = default;
};

class CWebUIController : public Platform::WebBrowserEvents {
 public:
  // Replaces an earlier connection.
  void Connect(Platform::WebBrowser* browser, IUrlChangeNotify* notify);
  void Disconnect();

  void BeforeNavigate2(const std::wstring& url, bool* cancel) override;

 private:
  Platform::WebBrowser* browser_ = nullptr;
  IUrlChangeNotify* notify_ = nullptr;
};
