#include "Tessel/managers/MsgrMgr.h"

#include "Tessel/core/FrameOpeners.h"
#include "Tessel/managers/MsgrMgrMap.h"

namespace {

// The records the manager takes, in the order they are tested. Directory replies go to the
// database, messenger records to their event handlers; a record whose handler is not built yet is
// consumed as a handler that ignores it would consume it. FileTransReq goes to the chat window
// when the file-transfer window leaves it.
const MsgrMapEntry<MsgrMgr> kMessageMap[] = {
    {7413, &MsgrMgr::OnRootData_GetFriends, nullptr},  // GetFriends
    {7505, &MsgrMgr::OnRootData_GetGroupsByUser, nullptr},  // GetGroupsByUser
    {7506, &MsgrMgr::OnRootData_GetGroupMembersByUser, nullptr},  // GetGroupMembersByUser
    {7503, &MsgrMgr::OnRootData_GetGroup, nullptr},  // GetGroup
    {7504, &MsgrMgr::OnRootData_GetGroupMembers, nullptr},  // GetGroupMembers
    {7655, nullptr, nullptr},  // department list
    {7656, nullptr, nullptr},  // department member list
    {7428, nullptr, nullptr},  // information list
    {7431, &MsgrMgr::OnRootData_GetMessages2, nullptr},  // GetMessages2
    {7430, &MsgrMgr::OnRootData_GetMessages, nullptr},  // GetMessages
    {7434, &MsgrMgr::OnRootData_GetFriendMessagesCount, nullptr},  // GetFriendMessagesCount
    {7433, &MsgrMgr::OnRootData_GetGroupMessagesCount, nullptr},  // GetGroupMessagesCount
    {7007, &MsgrMgr::OnMsgrData_GroupMessage, nullptr},  // GroupMessage
    {7002, &MsgrMgr::OnMsgrData_Online, nullptr},  // Online
    {7032, &MsgrMgr::OnMsgrData_Online2, nullptr},  // Online2
    {7003, &MsgrMgr::OnMsgrData_Offline, nullptr},  // Offline
    {7020, &MsgrMgr::OnMsgrData_Ignored, nullptr},  // SystemMessage
    {7021, &MsgrMgr::OnMsgrData_Ignored, nullptr},  // NotifyMessage
    {7031, &MsgrMgr::OnMsgrData_InfoMessage, nullptr},  // InfoMessage
    {7036, &MsgrMgr::OnMsgrData_AddFriend2, nullptr},  // AddFriend2
    {7016, &MsgrMgr::OnAddFriendMessage, nullptr},  // AddFriend
    {7027, &MsgrMgr::OnAddFriendReqMessage, nullptr},  // AddFriendReq
    {7028, &MsgrMgr::OnAddFriendAckMessage, nullptr},  // AddFriendAck
    {7025, &MsgrMgr::OnMsgrData_InviteReq2, nullptr},  // InviteReq2
    {7013, &MsgrMgr::OnMsgrData_FileTransReq, &MsgrMgr::OnPeerMessage},  // FileTransReq: the file-transfer window, then the chat window
    {7005, &MsgrMgr::OnMsgrData_Multicast, nullptr},  // Multicast
    {7017, &MsgrMgr::OnMsgrData_AddGroupMember, nullptr},  // AddGroupMember
    {7018, &MsgrMgr::OnMsgrData_RemoveGroupMember, nullptr},  // RemoveGroupMember
    {7019, &MsgrMgr::OnMsgrData_GroupInfoChange, nullptr},  // GroupInfoChange
    {7006, &MsgrMgr::OnPeerMessage, nullptr},  // ChatMessage
    {7008, &MsgrMgr::OnPeerMessage, nullptr},  // InviteReq
    {7026, &MsgrMgr::OnPeerMessage, nullptr},  // ScreenCapImage
};

}  // namespace

MsgrMgr* MsgrMgr::Instance() {
  static MsgrMgr manager;
  return &manager;
}

BOOL MsgrMgr::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   DWORD mapId) {
  return RunMsgrMap(*this, kMessageMap, message, wParam, lParam, result, mapId);
}

void MsgrMgr::ShowNotify(const std::wstring& text, int seconds) {
  FrameOpeners::Notify(text, seconds);
}
