// The profile frame of a user (frame kind 3005, apart from the user-information frame's 3007):
// found again by the user it shows.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CProfilePage : public htmlayout::CHTMLView<CProfilePage> {
 public:
  static constexpr int kFrameKind = FrameKind::kProfile;

  BOOL Init(int userId, int param, const wchar_t* panel) {
    userId_ = userId;
    param_ = param;
    panel_ = panel ? panel : L"";
    return TRUE;
  }
  int GetFrameKey1() const override { return userId_; }
  int GetFrameKey2() const override { return param_; }
  std::wstring GetFrameKeyText() const override { return panel_; }

 private:
  int userId_ = 0;
  int param_ = 0;
  std::wstring panel_;
};

typedef htmlayout::CHTMLFrameT<CProfilePage, CProfileFramePolicy> CProfileFrame;
