// The contact panel of the main window ("maintrees.htm"): the friend, group, recent-contact and
// department trees and the classes and recommendations pages, each the child window of its
// widget; the core's user-interface events go to the trees in that order until one takes them.
#pragma once

#include <string>

#include "Tessel/ui/contacts/DepartmentTreeCtrl.h"
#include "Tessel/ui/contacts/FriendTreeCtrl.h"
#include "Tessel/ui/contacts/GroupTreeCtrl.h"
#include "Tessel/ui/contacts/RecentFriendTreeCtrl.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CMainTreeView : public htmlayout::CHTMLView<CMainTreeView> {
 public:
  enum : UINT { kFirstUiEvent = 8601, kLastUiEvent = 8726 };

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"maintrees.htm"; }

  // Shows the tab when its address is configured (expanded into `url`), hides it otherwise;
  // false also when the page has no such tab.
  bool ShowClassesTab(std::wstring& url);
  bool ShowRecommendsTab(std::wstring& url);

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  CHTFriendTreeCtrl& Friends() { return friends_; }
  CHTGroupTreeCtrl& Groups() { return groups_; }
  CHTRecentFriendTreeCtrl& Recent() { return recent_; }
  CHTDepartmentTreeCtrl& Departments() { return departments_; }
  NVWebCtrl& Classes() { return classes_; }
  NVWebCtrl& Recommends() { return recommends_; }

 private:
  bool ShowTab(const wchar_t* tabId, const wchar_t* key, std::wstring& url);
  HWND CreateTree(htmlayout::CHTMLViewBase& tree, HWND parent);

  CHTFriendTreeCtrl friends_;
  CHTGroupTreeCtrl groups_;
  CHTRecentFriendTreeCtrl recent_;
  CHTDepartmentTreeCtrl departments_;
  NVWebCtrl classes_;
  NVWebCtrl recommends_;
};
