// The web window (frame kind 2001): one web page, found again by its address.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CWebView : public htmlayout::CHTMLView<CWebView> {
 public:
  static constexpr int kFrameKind = FrameKind::kWeb;

  // Before the window exists: the page to show. The numeric keys are not part of what a web
  // window answers.
  BOOL Init(int, int, const wchar_t* url) {
    url_ = url ? url : L"";
    return TRUE;
  }
  std::wstring GetFrameKeyText() const override { return url_; }

 private:
  std::wstring url_;
};

typedef htmlayout::CHTMLFrameT<CWebView, CWebFramePolicy> CWebFrame;
