// The stand-alone message-history window (frame kind 1006) of a friend (mode 3) or a group (mode
// 4), found again by that id and mode. It shows the conversation's history page, with its paging,
// deletion, refresh and attachments, in a window of its own.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/chat/ChatPageHistory.h"
#include "Tessel/ui/framework/FramePolicies.h"
#include "Tessel/ui/framework/HTMLFrame.h"

class CHistoryView : public CChatPage_History {
 public:
  static constexpr int kFrameKind = FrameKind::kHistory;
  enum Mode { kFriendHistory = kFriendMessages, kGroupHistory = kGroupMessages };

  BOOL Init(int id, int mode, const wchar_t*) { return CChatPage_History::Init(id, mode); }
};

typedef htmlayout::CHTMLFrameT<CHistoryView, CHistoryFramePolicy> CHistoryFrame;
