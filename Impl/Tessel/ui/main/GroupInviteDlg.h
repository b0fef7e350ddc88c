// The member invitation dialog of the group settings page: a native dialog (template 2000) that
// lists the friends who are not members of the page's group and returns 1 to 50 of them, in list
// order, when OK is pressed.
#pragma once

#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/user/AtlDialog.h"
#include "Tessel/ui/framework/NVListCtrl.h"

class CCfgGroup;

class CGroup_InviteDlg : public ATL::CDialogImpl<CGroup_InviteDlg>,
                         public WTL::CWinDataExchange<CGroup_InviteDlg> {
 public:
  enum { IDD = 2000, kListItem = 2002, kTextItem = 2003, kMostChosen = 50 };

  explicit CGroup_InviteDlg(const CCfgGroup& owner);
  ~CGroup_InviteDlg() override;
  CGroup_InviteDlg(const CGroup_InviteDlg&) = delete;
  CGroup_InviteDlg& operator=(const CGroup_InviteDlg&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // The friends chosen when the dialog ended with IDOK.
  const std::vector<int>& Chosen() const { return chosen_; }
  NVListCtrl& List() { return list_; }

 private:
  void OnInitDialog();
  void FillFriends();
  void OnOK();

  const CCfgGroup& owner_;
  NVListCtrl list_;
  HIMAGELIST images_ = nullptr;  // the list view's own, ended with it
  HICON icon_ = nullptr;
  std::vector<int> chosen_;
};
