#include "Tessel/ui/meeting/InviteRecvView.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/MeetMgr.h"

std::wstring CMeetView_InviteRecv::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_MEETINVITE"); }

BOOL CMeetView_InviteRecv::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& result, DWORD mapId) {
  // Declining closes the window without the frame's own question.
  if (message == WM_HTMLCOMMAND && mapId == 0 && wParam == HTMLCMD_BUTTON_CLICK) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && OnCommand(command->id)) {
      result = 0;
      return TRUE;
    }
  }
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message == WM_HTMLCOMMAND || wParam == 0) return FALSE;
  int* answer = reinterpret_cast<int*>(lParam);
  bool handled = false;
  if (message == InviteRecord::kType) {
    const auto* record = dynamic_cast<const InviteRecord*>(reinterpret_cast<SmartData::IData*>(wParam));
    handled = record && OnMsgrData_InviteReq2(*record);
  } else if (message == UI::CloseQueryT<UI::UiData>::kType) {
    handled = true;
  } else if (message != UI::ClientStateChangedT<UI::UiData>::kType) {
    return FALSE;
  }
  if (answer) *answer = handled ? 1 : 0;
  result = 0;
  return TRUE;
}

bool CMeetView_InviteRecv::OnCommand(const std::wstring& id) {
  if (id == L"BTN_ACCEPT") {
    AcceptInvitation();
  } else if (id == L"BTN_REJECT" || id == L"BTN_CLOSE") {
    CloseFrame();
  } else {
    return false;
  }
  return true;
}

// Only the first invitation of the window's meeting counts; one of another type is taken and
// says nothing.
bool CMeetView_InviteRecv::OnMsgrData_InviteReq2(const InviteRecord& record) {
  if (record.id != meetingId_ || taken_ > 0) return false;
  if (record.type != 0) return true;
  std::wstring text = GetLanguageTable().GetText(L"MSG_MEETINVITE_RECV");
  ReplaceAll(text, L"%MEETNAME%", record.meeting_text);
  SetElementText(L"CTRL_BROWSER", text.c_str());
  SetBodyAttribute("invited", 1);
  CTools::PlaySoundEx(kSound);
  auto invitation = std::make_shared<InviteInf>();
  invitation->inviter = record.sender;
  invitation->type = record.type;
  invitation->meeting = record.id;
  invitation->server = record.svrid;
  invitation->state = 2;
  invitation->received = GetTickCount();
  invitation_ = invitation;
  ++taken_;
  return true;
}

void CMeetView_InviteRecv::AcceptInvitation() {
  if (HWND frame = ::GetParent(m_hWnd)) ::ShowWindow(frame, SW_HIDE);
  if (invitation_ && invitation_->joined == 0) {
    invitation_->joined = 1;
    MeetMgr::Instance()->JoinMeeting(invitation_->meeting);
  }
  CloseFrame();
}

void CMeetView_InviteRecv::CloseFrame() {
  if (HWND frame = ::GetParent(m_hWnd)) Tessel::Instance()->CloseFrame(frame);
}
