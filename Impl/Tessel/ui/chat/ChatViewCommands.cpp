// The chat window's commands: invitations to a call or a whiteboard meeting (run by the
// invitation page once prepared here), files, the peer's profile, friendship, the information
// panel, the audio and video settings, sending and closing.
#include <boost/make_shared.hpp>

#include <cwchar>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/CfgAV.h"

namespace {

enum InviteType { kVoice = 1, kVideo = 2, kWhiteboard = 4 };

}  // namespace

BOOL CChatView::OnCommand(const std::wstring& id, int kind) {
  if (kind == HTMLCMD_BUTTON_CLICK) {
    if (id == L"BTN_SEND") {
      // Only the typed text leaves; the window's picture stays off the clipboard.
      ::SendMessageW(chat_.m_hWnd, NVChatCtrl::kMsgSend, 0, 0);
    } else if (id == L"BTN_CLOSE2") {
      Tessel::Instance()->CloseFrame(GetFrameWnd());
    } else {
      return FALSE;
    }
    return TRUE;
  }
  if (kind != HTMLCMD_COMMAND) return FALSE;
  if (id == L"CMD_VOIP") {
    OnInviteCommand(kVoice);
  } else if (id == L"CMD_VIDEO") {
    OnInviteCommand(kVideo);
  } else if (id == L"CMD_FILE") {
    OnCmdFile();
  } else if (id == L"CMD_PRIVATE") {
    OnInviteCommand(kWhiteboard);
  } else if (id == L"CMD_CART") {
    SetChatState(kInfo);
  } else if (id == L"CMD_AVCONFIG") {
    OnCmdAvConfig();
  } else if (id == L"CMD_ADDFRD") {
    if (!friend_.email.empty()) MsgrMgr::Instance()->AddFriendByEmail(friend_.email.c_str());
  } else if (id == L"CTRL_AVATAR") {
    MsgrMgr::Instance()->ShowUserProfile(friend_.friend_id);
  } else {
    return FALSE;
  }
  return TRUE;
}

int CChatView::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  const htmlayout::dom::element clicked(item);
  int number = 0;
  if (std::swscanf(clicked.attribute("id").c_str(), L"MENUITEM_FILE_%d", &number) != 1 || number < 1)
    return CHTMLView<CChatView>::OnMenuItemClick(source, item);
  const std::wstring path = clicked.attribute("path");
  ::SendMessageW(chat_.m_hWnd, NVChatCtrl::kMsgSendFile, reinterpret_cast<WPARAM>(path.c_str()), 0);
  return 1;
}

void CChatView::OnInviteCommand(int type) {
  if (Tessel::Instance()->IsServiceActive()) return Refuse(L"ERROR_SERVICEEXIST", false);
  StartInvite(type);
}

void CChatView::Refuse(const wchar_t* key, bool inConversation) {
  const std::wstring text = GetLanguageTable().GetText(key);
  if (inConversation) AppendText(text);
  MsgrMgr::Instance()->ShowNotify(text, 3);
}

// The directory server hands out the invitation's number (a call) or creates the meeting (a
// whiteboard) before the peer is asked; the invitation page then sends the invitation itself.
void CChatView::StartInvite(int type) {
  if (!friend_.online) return Refuse(L"ERROR_PEEROFFLINE", true);
  if (state_ == kInvite) return Refuse(L"ERROR_INVITEEXIST", true);
  auto command = boost::make_shared<UI::CmdInviteT<UI::UiData>>();
  command->type = type;
  command->flag = 1;
  const std::vector<DB::tEntry> entries =
      CommonMgr::Instance()->funcDB_GetEntrysByType(type == kWhiteboard ? L"MMCU" : L"STUN");
  if (!entries.empty()) {
    Tessel* core = Tessel::Instance();
    command->id = type == kWhiteboard
                      ? MeetMgr::Instance()->funcRoot_NewMeeting(friend_.fullname.c_str(), 17, core->GetAccount().c_str(), 2, 2)
                      : MsgrMgr::Instance()->funcRoot_Sequence(L"STUN", nullptr);
    command->svrid = entries.front().server_id;
  }
  if (command->svrid < 1 || command->id < 1) return Refuse(L"ERROR_INVITE_SERVERERROR", true);
  Tessel::Instance()->PostData(GetFrameWnd(), command);
}

void CChatView::OnCmdFile() {
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, 0x200) || path.empty()) return;
  ::SendMessageW(chat_.m_hWnd, NVChatCtrl::kMsgSendFile, reinterpret_cast<WPARAM>(path.c_str()), 0);
}

void CChatView::OnCmdAvConfig() { CCfgAV::OpenForUser(); }
