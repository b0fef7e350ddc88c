// The group chat window (frame kind 1003): the group's name and notice, its members with their
// presence, the conversation control in group mode and the buttons to the group's settings and
// to adding members. Found again by its group. Messages typed here leave as one "GroupMessage"
// for the group, which the messenger server hands to every other member, and are kept for members
// who are offline by the directory; those that arrive from members are shown and stored by the
// control. User-interface thread only.
#pragma once

#include <map>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVChatCtrl.h"

class CGroupView : public htmlayout::CHTMLView<CGroupView>, public chat_event {
 public:
  static constexpr int kFrameKind = FrameKind::kGroup;
  static constexpr UINT kControlId = 1200;
  typedef MSGR::GroupMessageT<MSGR::MsgrData> GroupMessage;

  CGroupView();
  ~CGroupView() override;

  // FALSE for a group the local database does not hold: no window is made.
  BOOL Init(int groupId, int, const wchar_t*);
  int GetFrameKey1() const override { return group_.group_id; }

  // The conversation control's send operation: the body goes to the group.
  void OnSendMessage(int targetId, const wchar_t* messageXml) override;

  std::wstring GetHtmlFile() const override { return L"group.htm"; }
  std::wstring GetCaption() const override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int OnDblClick(HELEMENT element, int x, int y) override;
  LRESULT OnCreatePage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  NVChatCtrl& ChatCtrl() { return chat_; }
  const DB::tGroup& Group() const { return group_; }
  const std::map<int, DB::tGroupMember>& Members() const { return members_; }

 private:
  // Events with their handled flag; false lets the control see the event.
  bool OnEvent(UINT message, SmartData::IData* data, LRESULT& result);
  void OnMsgrData_GroupMessage(const GroupMessage& message);
  // The group and its members read again; the window closes once the user is no member.
  void OnGroupChanged();
  bool OnCommand(const std::wstring& id, int kind);
  // Reads the group, its members and the own membership; false without the group.
  bool Load();
  void ShowGroup();
  void ShowMembers();
  bool IsAdministrator() const;
  std::wstring MemberName(const DB::tGroupMember& member) const;

  DB::tGroup group_;
  std::map<int, DB::tGroupMember> members_;
  NVChatCtrl chat_;
};

typedef htmlayout::CHTMLFrameT<CGroupView, CGroupFramePolicy> CGroupFrame;
