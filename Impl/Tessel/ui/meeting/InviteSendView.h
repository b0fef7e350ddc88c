// The class invitation window (frame kind 2004, "invitesend.htm"): one per meeting, keyed by its
// meeting id. Three pickers list the contacts who could join now (online, on a computer or the
// web, not in the class yet): the friends of a category, the members of a group and those of a
// department, each with its own invite button. An invitation is a messenger record to each
// selected contact, at most 50 at a time; nobody answers it.
//
// User-interface thread; the lists keep their rows under their own lock.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/UserProfile.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/framework/NVListCtrl.h"
#include "Tessel/ui/meeting/MeetSideView.h"

class CMeetView_InviteSend : public CMeetSideView<CMeetView_InviteSend, CInviteSendFramePolicy> {
 public:
  static constexpr int kFrameKind = FrameKind::kInviteSend;
  static constexpr int kMostInvited = 50;
  static constexpr UINT kListControl = 1402;
  typedef MSGR::InviteReq2T<MSGR::MsgrData> InviteRecord;
  // The three pickers, in the order of their lists' elements and invite buttons.
  enum List { kFriends, kGroup, kDepartment, kLists };

  std::wstring GetHtmlFile() const override { return L"invitesend.htm"; }
  std::wstring GetCaption() const override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  NVListCtrl& ListOf(List list) { return lists_[list]; }
  const std::wstring& Category() const { return category_; }
  int GroupId() const { return groupId_; }
  int DepartmentId() const { return departmentId_; }

 private:
  bool OnCommand(const std::wstring& id);
  void FillCategories();
  void FillGroups();
  void FillDepartments();
  void AppendDepartments(htmlayout::dom::element& parent, int parentId, bool& first);
  void LoadFriends(const std::wstring& category);
  void LoadGroupMembers(int groupId);
  void LoadDepartmentMembers(int departmentId);
  void OnUiData_FriendInfoChanged(int userId);
  void Shown(List list);
  // Someone the lists may offer: online, on device `device` or below, not in the class.
  bool Invitable(int userId, const DB::UserProfile& person, int device) const;
  void InviteSelected(List list);
  void SendInviteReq(int userId);

  NVListCtrl lists_[kLists];
  std::wstring category_;
  int groupId_ = 0;
  int departmentId_ = 0;
};

typedef CMeetView_InviteSend::Frame CInviteSendFrame;
