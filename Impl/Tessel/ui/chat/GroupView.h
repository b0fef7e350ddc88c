// The group chat window (frame kind 1003): found again by its group.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CGroupView : public htmlayout::CHTMLView<CGroupView> {
 public:
  static constexpr int kFrameKind = FrameKind::kGroup;

  BOOL Init(int groupId, int, const wchar_t*) {
    groupId_ = groupId;
    return TRUE;
  }
  int GetFrameKey1() const override { return groupId_; }

 private:
  int groupId_ = 0;
};

typedef htmlayout::CHTMLFrameT<CGroupView, CGroupFramePolicy> CGroupFrame;
