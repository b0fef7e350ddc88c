// The web window (frame kind 2001): one web page in the client's browser control, found again by
// its address. The page's title and status text go to the frame, a loading indicator stands in
// for the page while it loads, and the page's own commands close, resize or full-screen the frame
// and log the user in by user id and token.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CWebView : public htmlayout::CHTMLView<CWebView> {
 public:
  static constexpr int kFrameKind = FrameKind::kWeb;

  // Before the window exists: the page to show and whether the page's "cmdbar" shows.
  BOOL Init(int, int showCommandBar, const wchar_t* url);
  std::wstring GetFrameKeyText() const override { return url_; }
  std::wstring GetHtmlFile() const override { return L"browser.htm"; }
  std::wstring GetCaption() const override;

  // Keys and mouse messages for the browser go to it first (WM_FORWARDMSG); TRUE when it took one.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  LRESULT OnProgress(LONG progress, LONG maximum);
  LRESULT OnNavigateComplete();
  // TRUE when the command was one of the web window's and came from this window's own page.
  BOOL OnUrlCommand(const UI::UrlCommandT<UI::UiData>& command);

  NVWebCtrl& GetBrowser() { return browser_; }

 private:
  // The command bar's buttons: back, forward, reload.
  BOOL OnCommand(const std::wstring& id);
  // Shows either the loading indicator or the page.
  void ShowLoading(bool loading);
  void SetDisplay(const char* id, const wchar_t* display);
  HWND Frame() const;

  std::wstring url_;
  NVWebCtrl browser_;
  int showCommandBar_ = 0;
};

typedef htmlayout::CHTMLFrameT<CWebView, CWebFramePolicy> CWebFrame;
