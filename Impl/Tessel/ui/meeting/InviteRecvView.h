// The meeting-invitation window (frame kind 2005, "inviterecv.htm"): one per meeting it invites
// to, on top of the other windows until the user answers it. It takes the first invitation of its
// meeting, says who invites to what with the notification sound, and joins the meeting when the
// user accepts; declining sends nothing back.
#pragma once

#include <memory>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

// An invitation taken.
struct InviteInf {
  int inviter = 0;
  int type = 0;
  int meeting = 0;
  int server = 0;
  int value = 1;
  int state = -1;  // 2 once taken
  DWORD received = 0;
  int joined = 0;
};

class CMeetView_InviteRecv : public htmlayout::CHTMLView<CMeetView_InviteRecv> {
 public:
  static constexpr int kFrameKind = FrameKind::kInviteRecv;
  // The notification sound of an invitation.
  static constexpr int kSound = 16;
  typedef MSGR::InviteReq2T<MSGR::MsgrData> InviteRecord;

  BOOL Init(int meetingId, int, const wchar_t*) {
    meetingId_ = meetingId;
    return TRUE;
  }
  int GetFrameKey1() const override { return meetingId_; }
  std::wstring GetHtmlFile() const override { return L"inviterecv.htm"; }
  std::wstring GetCaption() const override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  const std::shared_ptr<InviteInf>& Invitation() const { return invitation_; }
  int Taken() const { return taken_; }

 private:
  bool OnCommand(const std::wstring& id);
  // False when the record is not this window's to take.
  bool OnMsgrData_InviteReq2(const InviteRecord& record);
  void AcceptInvitation();
  void CloseFrame();

  std::shared_ptr<InviteInf> invitation_;
  int meetingId_ = 0;
  int taken_ = 0;
};

typedef htmlayout::CHTMLFrameT<CMeetView_InviteRecv, CInviteRecvFramePolicy> CInviteRecvFrame;
