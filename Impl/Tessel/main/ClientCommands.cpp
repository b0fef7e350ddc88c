// What each URL command does for the logged-in user while online.
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/CompanionPrograms.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/TesselCommands.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/GroupView.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/ProfilePage.h"
#include "Tessel/ui/main/WebView.h"

namespace {

typedef UI::UrlCommandT<UI::UiData> UrlCommand;
using TesselCommands::ParamInt;
using TesselCommands::ShowText;

const wchar_t kMethod[] = L"Tessel::OnUiData_UrlCommand()";

void OpenChat(Tessel&, const UrlCommand& command) {
  const std::wstring receiver = GetCommandParam(command, L"receiver");
  if (!receiver.empty()) MsgrMgr::Instance()->OpenChatByEmail(receiver.c_str(), nullptr);
}

void JoinMeeting(Tessel&, const UrlCommand& command) {
  const int meetingId = ParamInt(command, L"confid");
  if (meetingId > 0) {
    MeetMgr::Instance()->JoinMeeting(meetingId);
  } else {
    ShowText(L"ERROR_INVALID_PARAM");
  }
}

void AddFriend(Tessel&, const UrlCommand& command) {
  MsgrMgr::Instance()->AddFriendByEmail(GetCommandParam(command, L"frdemail").c_str());
}

void JoinGroup(Tessel&, const UrlCommand& command) {
  const int groupId = ParamInt(command, L"groupid");
  HWND group = nullptr;
  if (groupId > 0 && MsgrMgr::Instance()->funcRoot_JoinGroup(groupId)) {
    group = CGroupFrame::OpenFrame(nullptr, groupId, 0, nullptr, SW_SHOW);
  }
  if (group) {
    PostMessageW(group, Tessel::kFrameBringToFront, 0, 0);
  } else {
    ShowText(L"ERROR_INVALID_PARAM");
  }
}

void FriendInfo(Tessel&, const UrlCommand& command) {
  DB::tFriend row;
  row.email = GetCommandParam(command, L"email");
  if (row.email.empty() || MsgrMgr::Instance()->FindUser(row) < 0) {
    ShowText(L"ERROR_INVALID_PARAM");
    return;
  }
  CProfileFrame::OpenFrame(nullptr, row.friend_id, 0, nullptr, SW_SHOW);
}

void Exit(Tessel& core, const UrlCommand&) { PostMessageW(core.GetHwnd(), Tessel::kMsgExit, Tessel::kExitEnd, 0); }

void Logoff(Tessel& core, const UrlCommand&) {
  PostMessageW(core.GetHwnd(), Tessel::kMsgExit, Tessel::kExitLogoff, 0);
}

// A link on a web page must not run whatever it names: only an allowed companion program starts,
// from the program's folder and without arguments.
void Exec(Tessel&, const UrlCommand& command) {
  const std::wstring name = GetCommandParam(command, L"path");
  const std::wstring program = CompanionProgram(name);
  if (program.empty()) {
    CLogHelper::Log(1, kMethod, L"exec refused: %ls is not an allowed program", name.c_str());
    return;
  }
  HANDLE process = Platform::StartProcess(GetModuleDirectory() + program, std::vector<std::wstring>());
  if (!process) {
    CLogHelper::Log(1, kMethod, L"exec of %ls failed", name.c_str());
    return;
  }
  CloseHandle(process);
}

// The address comes from outside the client: the user's password and token are not filled in.
void Popup(Tessel& core, const UrlCommand& command) {
  std::wstring url = GetCommandParam(command, L"url");
  if (url.empty()) return;
  CTools::ExpandUrl(url, 0, nullptr, false);
  HWND main = core.QueryFrame(CMainView::kFrameKind, 0, 0, nullptr);
  CWebFrame::OpenFrame(main, 0, 0, url.c_str(), SW_SHOW);
}

// Matched by substring in this order; the first row that matches wins.
const TesselCommands::Row kCommands[] = {
    {L"dopellamme", OpenChat}, {L"dojoinconf", JoinMeeting}, {L"doaddfriend", AddFriend},
    {L"dojoingroup", JoinGroup}, {L"friendinfo", FriendInfo}, {L"kivoexit", Exit},
    {L"logoff", Logoff},         {L"exec", Exec},               {L"popup", Popup},
};

}  // namespace

void RegisterClientCommands() { TesselCommands::SetTable(kCommands, sizeof(kCommands) / sizeof(kCommands[0])); }
