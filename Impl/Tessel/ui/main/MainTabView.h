// The tab strip of the main window ("maintabs.htm"): the contact panel first, then, when
// [config] enableminipage is on, one item per application of the list at [url] tabs: an
// "addpage" application gets a tab whose panel shows its page in a browser, any other a command
// item ("openapp", "openlink", "popup"). The core's events that reach the strip go on to the
// contact panel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tessel/net/codec/SmartData.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVWebCtrl.h"
#include "Tessel/ui/main/MainTreeView.h"

class CMainTabView : public htmlayout::CHTMLView<CMainTabView> {
 public:
  enum : UINT { kTreesControlId = 1300, kFirstMsgrEvent = 7001, kLastMsgrEvent = 7302 };
  static constexpr int kLoadDelaySeconds = 5;

  struct TabItem {
    int position = 0;
    std::wstring icon;
    std::wstring hint;
    std::wstring url;
    std::wstring command;
    HWND browser = nullptr;
    bool valid = false;
  };

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"maintabs.htm"; }

  // Starts the application list's load once per view; nothing when the tabs are off or have no
  // address.
  void LoadTabs();
  // The record's number (1 for the first); a url already in the list gives that record's index.
  int AddTab(const TabItem& item);

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;
  LRESULT OnDestoryPage() override;
  int OnOpenApp(const wchar_t* url) override;
  int OnOpenLink(const wchar_t* url) override;
  int OnPopupLink(const wchar_t* url) override;

  CMainTreeView& Trees() { return trees_; }
  const std::vector<TabItem>& Tabs() const { return tabs_; }
  size_t BrowserCount() const { return browsers_.size(); }

 private:
  LRESULT OnApps(SmartData::IData* data);
  HWND CreateBrowser(const std::wstring& id, const std::wstring& type, HWND parent);

  CMainTreeView trees_;
  std::map<HWND, std::shared_ptr<NVWebCtrl>> browsers_;
  std::vector<TabItem> tabs_;
  bool loadStarted_ = false;
};
