#include "Tessel/managers/MsgrMgr.h"

#include "Tessel/core/FrameOpeners.h"
#include "Tessel/managers/MsgrMgrMap.h"
#include "Tessel/managers/StrangerFound.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

typedef ROOT::RootData R;
typedef MSGR::MsgrData M;

// The records the manager takes, in the order they are tested. Directory replies go to the
// database, messenger records to their event handlers. FileTransReq goes to the chat window
// when the file-transfer window leaves it.
const MsgrMapEntry<MsgrMgr> kMessageMap[] = {
    {ROOT::GetFriendsT<R>::kType, &MsgrMgr::OnRootData_GetFriends, nullptr},
    {ROOT::GetGroupsByUserT<R>::kType, &MsgrMgr::OnRootData_GetGroupsByUser, nullptr},
    {ROOT::GetGroupMembersByUserT<R>::kType, &MsgrMgr::OnRootData_GetGroupMembersByUser, nullptr},
    {ROOT::GetGroupT<R>::kType, &MsgrMgr::OnRootData_GetGroup, nullptr},
    {ROOT::GetGroupMembersT<R>::kType, &MsgrMgr::OnRootData_GetGroupMembers, nullptr},
    {ROOT::GetDepartmentsByUserT<R>::kType, &MsgrMgr::OnRootData_GetDepartmentsByUser, nullptr},
    {ROOT::GetDepartmentMembersByUserT<R>::kType, &MsgrMgr::OnRootData_GetDepartmentMembersByUser, nullptr},
    {ROOT::GetInfosT<R>::kType, &MsgrMgr::OnRootData_GetInfos, nullptr},
    {ROOT::GetMessages2T<R>::kType, &MsgrMgr::OnRootData_GetMessages2, nullptr},
    {ROOT::GetMessagesT<R>::kType, &MsgrMgr::OnRootData_GetMessages, nullptr},
    {ROOT::GetFriendMessagesCountT<R>::kType, &MsgrMgr::OnRootData_GetFriendMessagesCount, nullptr},
    {ROOT::GetGroupMessagesCountT<R>::kType, &MsgrMgr::OnRootData_GetGroupMessagesCount, nullptr},
    {MSGR::GroupMessageT<M>::kType, &MsgrMgr::OnMsgrData_GroupMessage, nullptr},
    {MSGR::OnlineT<M>::kType, &MsgrMgr::OnMsgrData_Online, nullptr},
    {MSGR::Online2T<M>::kType, &MsgrMgr::OnMsgrData_Online2, nullptr},
    {MSGR::OfflineT<M>::kType, &MsgrMgr::OnMsgrData_Offline, nullptr},
    {MSGR::SystemMessageT<M>::kType, &MsgrMgr::OnMsgrData_Ignored, nullptr},
    {MSGR::NotifyMessageT<M>::kType, &MsgrMgr::OnMsgrData_Ignored, nullptr},
    {MSGR::InfoMessageT<M>::kType, &MsgrMgr::OnMsgrData_InfoMessage, nullptr},
    {MSGR::AddFriend2T<M>::kType, &MsgrMgr::OnMsgrData_AddFriend2, nullptr},
    {MSGR::AddFriendT<M>::kType, &MsgrMgr::OnAddFriendMessage, nullptr},
    {MSGR::AddFriendReqT<M>::kType, &MsgrMgr::OnAddFriendReqMessage, nullptr},
    {MSGR::AddFriendAckT<M>::kType, &MsgrMgr::OnAddFriendAckMessage, nullptr},
    {MSGR::InviteReq2T<M>::kType, &MsgrMgr::OnMsgrData_InviteReq2, nullptr},
    {MSGR::FileTransReqT<M>::kType, &MsgrMgr::OnMsgrData_FileTransReq, &MsgrMgr::OnPeerMessage},
    {MSGR::MulticastT<M>::kType, &MsgrMgr::OnMsgrData_Multicast, nullptr},
    {MSGR::AddGroupMemberT<M>::kType, &MsgrMgr::OnMsgrData_AddGroupMember, nullptr},
    {MSGR::RemoveGroupMemberT<M>::kType, &MsgrMgr::OnMsgrData_RemoveGroupMember, nullptr},
    {MSGR::GroupInfoChangeT<M>::kType, &MsgrMgr::OnMsgrData_GroupInfoChange, nullptr},
    {MSGR::ChatMessageT<M>::kType, &MsgrMgr::OnPeerMessage, nullptr},
    {MSGR::InviteReqT<M>::kType, &MsgrMgr::OnPeerMessage, nullptr},
    {MSGR::ScreenCapImageT<M>::kType, &MsgrMgr::OnPeerMessage, nullptr},
    {UI::StrangerFoundT<UI::UiData>::kType, &MsgrMgr::OnUiData_StrangerFound, nullptr},
};

// Presence is stored before the frames see it, so that a window that shows a friend shows the
// new state; the store leaves the record to them, and a frame that claims it no longer keeps it
// from the database.
bool IsPresence(UINT type) {
  return type == static_cast<UINT>(MSGR::OnlineT<M>::kType) || type == static_cast<UINT>(MSGR::Online2T<M>::kType) ||
         type == static_cast<UINT>(MSGR::OfflineT<M>::kType);
}

}  // namespace

MsgrMgr* MsgrMgr::Instance() {
  static MsgrMgr manager;
  return &manager;
}

BOOL MsgrMgr::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   DWORD mapId) {
  return RunMsgrMap(*this, kMessageMap, message, wParam, lParam, result, mapId);
}

void MsgrMgr::RegisterEvents(Core::EventRegistry& registry) {
  typedef Core::EventRegistry::Stage Stage;
  for (const MsgrMapEntry<MsgrMgr>& entry : kMessageMap) {
    const int type = static_cast<int>(entry.id);
    if (IsPresence(entry.id)) {
      Take(registry, type, Stage::kStore, false);
      // Consumed once the frames have seen it, as the manager's own record.
      registry.Add(type, Stage::kManagers, [](SmartData::IData*, LRESULT& result) {
        result = 0;
        return TRUE;
      });
    } else {
      Take(registry, type, Stage::kManagers);
    }
  }
}

void MsgrMgr::ShowNotify(const std::wstring& text, int seconds) {
  FrameOpeners::Notify(text, seconds);
}
