// The group settings page (settings frame kind 3004, keyed by the group id): the group's name,
// description and members, the own message setting for the group, and for the group's
// administrators renaming it, adding members (from the friends or by e-mail), removing members and
// giving or taking the administrator role. Every change goes through the messenger manager,
// whose group-change event reloads the page, also in the middle of its own commands.
#pragma once

#include <map>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVListCtrl.h"

class CCfgGroup : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kGroupSettings;

  std::wstring GetHtmlFile() const override { return L"cfggroup.htm"; }
  std::wstring GetCaption() const override;
  // Sends what an administrator changed of the name or description, and the own message setting.
  void Update() override;
  // The stored group, the own membership and the members; FALSE, changing nothing, without the group.
  BOOL Reload() override;
  LRESULT OnDocumentComplete() override;

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  bool IsMember(int userId) const { return members_.count(userId) != 0; }
  // Shows the group as loaded: `own` is the own membership, null for none (the controls then keep
  // the states the page file gives them).
  void Show(const DB::tGroup& group, const DB::tGroupMember* own, const std::map<int, DB::tGroupMember>& members);
  NVListCtrl& List() { return list_; }

 private:
  int GroupId() const { return GetFrameKey1(); }
  bool IsAdmin() const { return hasOwn_ && (own_.group_role & 1) != 0; }
  void ApplyRole();
  void FillList();
  void RefreshMembers();
  void AddFriends();
  void AddByEmail();
  void RemoveSelected();
  void ChangeAdmin(bool make);
  void Report(int requests, int failed);

  NVListCtrl list_;
  DB::tGroup group_;
  DB::tGroupMember own_;
  bool hasOwn_ = false;
  std::map<int, DB::tGroupMember> members_;
};

typedef htmlayout::CHTMLFrameT<CCfgGroup, CConfigFramePolicy> CCfgGroupFrame;
