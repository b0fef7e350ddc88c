#include "Tessel/main/ClientWiring.h"

#include "Tessel/net/engine/NetHelper.h"

#include "Tessel/core/CoreHooks.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/chat/GroupView.h"
#include "Tessel/ui/chat/HistoryView.h"
#include "Tessel/ui/framework/CfgAV.h"
#include "Tessel/ui/main/CfgFriendMgr.h"
#include "Tessel/ui/main/CfgGroup.h"
#include "Tessel/ui/main/CfgSys.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/ClientFrames.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "Tessel/ui/main/ProfilePage.h"
#include "Tessel/ui/main/SearchView.h"
#include "Tessel/ui/main/WebView.h"
#include "Tessel/ui/meeting/InviteRecvView.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/NVSplashWindow.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace {

// A pop-up without a window never gets the message that deletes it.
HWND OpenNotice(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds) {
  auto* popup = new CNotifyWnd();
  HWND window = popup->Create(content, caption, link, seconds);
  if (!window) delete popup;
  return window;
}

// Each manager links itself in front of the others: the walks at start-up, reload and shut-down
// visit MeetMgr, MsgrMgr, CommonMgr; events of a type go to their managers in the order these
// register.
void CreateManagers() {
  CommonMgr::Instance();
  MsgrMgr::Instance();
  MeetMgr::Instance();
  Core::EventRegistry& events = Tessel::Instance()->Events();
  CommonMgr::Instance()->Register(events);
  MsgrMgr::Instance()->Register(events);
  MeetMgr::Instance()->Register(events);
}

void RegisterFrames() {
  FrameOpeners::Register(FrameType::kLogin, CLoginFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kMain, CMainFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kChat, CChatFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kGroup, CGroupFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kFileTrans, CFileFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kMeeting, OpenMeetingBehindSplash);
  FrameOpeners::Register(FrameType::kInviteRecv, CInviteRecvFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kWeb, CWebFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kProfile, CProfileFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kMyInfo, CCfgUserFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kHistory, CHistoryFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kSearch, CSearchFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kFriendMgr, CCfgFriendMgrFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kGroupSettings, CCfgGroupFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kCfgSys, CCfgSysFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kCfgAV, CCfgAVFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kVote, CVoteFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kVoteRecv, CVoteRecvFrame::OpenFrame);
  FrameOpeners::Register(FrameType::kInviteSend, CInviteSendFrame::OpenFrame);
  FrameOpeners::RegisterPopup(OpenNotice);
}

void RegisterCoreHooks() {
  CoreHooks& hooks = GetCoreHooks();
  hooks.findUser = [](DB::tFriend& row) {
    return CommonMgr::Instance()->funcDB_FindFriend(row, 0) || MsgrMgr::Instance()->FindUser(row) >= 0;
  };
  hooks.entriesOfType = [](const wchar_t* type) { return CommonMgr::Instance()->funcDB_GetEntrysByType(type); };
  hooks.reloadContacts = [] { MsgrMgr::Instance()->StartReloadFriends(0); };
  hooks.announcedAddress = [](int user, Netlib::SocketAddress& address) {
    DB::tFriend row;
    row.friend_id = user;
    return CommonMgr::Instance()->funcDB_FindFriend(row, 0) && NetHelper::ParseAddressW(row.entry_addr.c_str(), &address);
  };
  MEET::SetNoticeHook([](const std::wstring& text) { MsgrMgr::Instance()->ShowNotify(text, 3); });
}

}  // namespace

void WireClient() {
  static bool wired = false;
  if (wired) return;
  wired = true;
  CreateManagers();
  RegisterFrames();
  RegisterCoreHooks();
  RegisterClientCommands();
  RegisterScreenTools();
  ClientFrames::Register();
}
