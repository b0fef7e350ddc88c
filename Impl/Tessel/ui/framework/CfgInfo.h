// The information settings page (frame kind 3002, apart from the audio and video page's 3001): the user's web information panels (requests,
// system notices, news) in three embedded browsers, all on the messenger home page ([im] home).
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CCfgInfo : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kCfgInfo;

  std::wstring GetHtmlFile() const override { return L"cfgInfo.htm"; }
  std::wstring GetCaption() const override;
  // Nothing to apply or load.
  void Update() override {}
  BOOL Reload() override { return FALSE; }
  BOOL PreTranslateMessage(MSG* msg) override;

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  const NVWebCtrl& Request() const { return request_; }
  const NVWebCtrl& System() const { return system_; }
  const NVWebCtrl& News() const { return news_; }

 private:
  NVWebCtrl request_;
  NVWebCtrl system_;
  NVWebCtrl news_;
};

typedef htmlayout::CHTMLFrameT<CCfgInfo, CConfigFramePolicy> CCfgInfoFrame;
