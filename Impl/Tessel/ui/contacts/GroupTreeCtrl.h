// The group list of the main window: the user's groups from the local database in one catalogue,
// redrawn when the group reload finishes (consumed) and when a group changes (passed on).
#pragma once

#include "Tessel/ui/contacts/HTBaseTreeCtrl.h"

class CHTGroupTreeCtrl : public CHTBaseTreeCtrlImpl<CHTGroupTreeCtrl> {
 public:
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"tree_group.htm"; }
  bool Rebuild(const wchar_t* unused) override;
  LRESULT OnCreatePage() override;
};
