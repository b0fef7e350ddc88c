// The stand-alone message-history window (frame kind 1006) of a friend (mode 3) or a group (mode
// 4), found again by that id and mode. Its page of stored messages comes with the history page.
#pragma once

#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CHistoryView : public htmlayout::CHTMLView<CHistoryView> {
 public:
  static constexpr int kFrameKind = 1006;
  enum Mode { kFriendHistory = 3, kGroupHistory = 4 };

  BOOL Init(int id, int mode, const wchar_t*) {
    id_ = id;
    mode_ = mode;
    return TRUE;
  }
  int GetFrameKey1() const override { return id_; }
  int GetFrameKey2() const override { return mode_; }

 private:
  int id_ = 0;
  int mode_ = 0;
};

typedef htmlayout::CHTMLFrameT<CHistoryView, CHistoryFramePolicy> CHistoryFrame;
