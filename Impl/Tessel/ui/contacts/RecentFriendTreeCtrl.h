// The recent contacts of the main window: the valid friends active within the last seven days,
// under one catalogue, kept up to date from the friend and message events, which it lets pass.
#pragma once

#include "Tessel/ui/contacts/HTBaseTreeCtrl.h"

namespace DB {
class tFriend;
}

class CHTRecentFriendTreeCtrl : public CHTBaseTreeCtrlImpl<CHTRecentFriendTreeCtrl> {
 public:
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"tree_recent.htm"; }
  bool Rebuild(const wchar_t* unused) override;

  // Adds, refreshes or removes the friend's row by the stored row and its activity.
  void UpdateFriend(int friendId);
  // Active at most seven days ago (UTC seconds), or later.
  static bool IsRecentlyActive(const DB::tFriend& row);

  LRESULT OnCreatePage() override;
  int OnSelectStateChanged(HELEMENT source, HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;

 private:
  void OnActivity(int friendId);
  // The empty-state text shows only while no friend is listed.
  void ShowEmptyState();
  static void InsertRow(const htmlayout::dom::element& cata, const DB::tFriend& row);
};
