#include "Tessel/kivoshare_browser/WebUIController.h"

void CWebUIController::Connect(Platform::WebBrowser* browser, IUrlChangeNotify* notify) {
  Disconnect();
  browser_ = browser;
  notify_ = notify;
  if (browser_) browser_->Advise(this);
}

void CWebUIController::Disconnect() {
  if (browser_) browser_->Advise(nullptr);
  browser_ = nullptr;
}

void CWebUIController::BeforeNavigate2(const std::wstring& url, bool*) {
  if (notify_) notify_->OnUrlChange(url.c_str());
}
