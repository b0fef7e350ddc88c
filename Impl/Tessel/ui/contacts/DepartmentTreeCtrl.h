// The organisation list of the main window: the departments from the local database as nested
// catalogues with their members; a person in a department and one of its sub-departments keeps
// one row, in the outer one.
#pragma once

#include <set>
#include <string>

#include "Tessel/ui/contacts/HTBaseTreeCtrl.h"

class CHTDepartmentTreeCtrl : public CHTBaseTreeCtrlImpl<CHTDepartmentTreeCtrl> {
 public:
  enum : UINT { kMsgRebuild = 8632, kMsgPassOn = 8633 };

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"tree_department.htm"; }
  bool Rebuild(const wchar_t* unused) override;

  LRESULT OnCreatePage() override;
  int OnSelectStateChanged(HELEMENT source, HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;

 private:
  // Fills the node with its sub-departments and members; `path` holds the departments above it,
  // so a department that is its own ancestor ends the descent.
  bool LoadDepartment(const htmlayout::dom::element& node, int departmentId, std::set<int>& path);
  void OnUiData_FriendInfoChanged(int friendId);
  void OnPopup(const std::wstring& id, const htmlayout::dom::element& popup);
  void FillCard(const htmlayout::dom::element& card);
};
