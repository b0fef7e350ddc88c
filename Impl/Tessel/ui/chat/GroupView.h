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

class CGroupFramePolicy {
 public:
  static constexpr int kDefaultWidth = 610;
  static constexpr int kDefaultHeight = 520;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_APPWINDOW | WS_EX_WINDOWEDGE; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CGroupView, CGroupFramePolicy> CGroupFrame;
