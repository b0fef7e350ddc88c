// The small progress window: one line of text in a borderless, translucent window over another
// window while slow work runs elsewhere (the pen tablet's reload, a meeting's information). It
// fades in, closes itself when its lifetime in seconds runs out, shows the share-file codes'
// progress (2026: code, percent) and end (2025: code) that the work posts it, and closes on Esc.
// The object may outlive its window; its owner deletes it. User-interface thread only.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLView.h"

class CNVSplashMini : public htmlayout::CHTMLView<CNVSplashMini> {
 public:
  static constexpr UINT_PTR kLifetimeTimer = 1001;
  static constexpr int kCentredMode = 5;
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 100;
  static constexpr BYTE kOpacity = 204;
  enum : UINT { kMsgStopped = 2025, kMsgProgress = 2026 };

  ~CNVSplashMini() override;

  // Mode 0: a hidden window; 5: 280 x 100 centred over the owner's client area; any other: shown
  // where the window system puts it. Null when the window cannot be made.
  HWND Create(HWND owner, int lifetime, const std::wstring& text, int mode);

  std::wstring GetHtmlFile() const override { return L"splash_mini.htm"; }
  std::wstring GetCaption() const override { return std::wstring(); }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnDocumentComplete() override;

  int Lifetime() const { return lifetime_; }

 private:
  void OnCreate();
  void OnStopped(int code);
  void OnProgress(int code, int percent);
  void ShowText(const std::wstring& text);

  int lifetime_ = 5;
  HWND owner_ = nullptr;
  std::wstring text_;
  int mode_ = 0;
};
