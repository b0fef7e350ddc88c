// The friend manager (settings frame kind 3003): every friend in a two-column list, a chat opened
// with a user given by e-mail, and the selected friends removed (at most 50 at a time, after a
// confirmation).
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVListCtrl.h"

class CCfgFriendMgr : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kFriendMgr;
  static constexpr int kMostSelected = 50;

  std::wstring GetHtmlFile() const override { return L"cfgfriendmgr.htm"; }
  std::wstring GetCaption() const override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  // Nothing to apply.
  void Update() override {}
  // Every stored friend, sorted; TRUE.
  BOOL Reload() override;

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  NVListCtrl& List() { return list_; }

 private:
  // A change of one friend rewrites that row in place; of none (0 or below) reloads the list.
  void Refresh(int friendId);
  void OpenChat();
  void RemoveSelected();

  NVListCtrl list_;
};

typedef htmlayout::CHTMLFrameT<CCfgFriendMgr, CConfigFramePolicy> CCfgFriendMgrFrame;
