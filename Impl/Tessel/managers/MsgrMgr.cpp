#include "Tessel/managers/MsgrMgr.h"

#include "Tessel/managers/MsgrMgrMap.h"
#include "Tessel/ui/framework/Tools.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

// Kind 1 of the notification sounds.
const int kAlertSound = 1;

// The records the manager takes, in the order they are tested. Directory replies go to the
// database, messenger records to their event handlers; a record whose handler is not built yet is
// consumed as a handler that ignores it would consume it. FileTransReq goes to the chat window
// when the file-transfer window leaves it.
const MsgrMapEntry<MsgrMgr> kMessageMap[] = {
    {7413, nullptr, nullptr},  // GetFriends
    {7505, nullptr, nullptr},  // GetGroupsByUser
    {7506, nullptr, nullptr},  // GetGroupMembersByUser
    {7503, nullptr, nullptr},  // GetGroup
    {7504, nullptr, nullptr},  // GetGroupMembers
    {7655, nullptr, nullptr},  // department list
    {7656, nullptr, nullptr},  // department member list
    {7428, nullptr, nullptr},  // information list
    {7431, nullptr, nullptr},  // GetMessages2
    {7430, nullptr, nullptr},  // GetMessages
    {7434, nullptr, nullptr},  // GetFriendMessagesCount
    {7433, nullptr, nullptr},  // GetGroupMessagesCount
    {7007, nullptr, nullptr},  // GroupMessage
    {7002, nullptr, nullptr},  // Online
    {7032, nullptr, nullptr},  // Online2
    {7003, nullptr, nullptr},  // Offline
    {7020, nullptr, nullptr},  // SystemMessage
    {7021, nullptr, nullptr},  // NotifyMessage
    {7031, nullptr, nullptr},  // InfoMessage
    {7036, &MsgrMgr::OnMsgrData_AddFriend2, nullptr},  // AddFriend2
    {7016, &MsgrMgr::OnAddFriendMessage, nullptr},  // AddFriend
    {7027, &MsgrMgr::OnAddFriendReqMessage, nullptr},  // AddFriendReq
    {7028, &MsgrMgr::OnAddFriendAckMessage, nullptr},  // AddFriendAck
    {7025, nullptr, nullptr},  // InviteReq2
    {7013, nullptr, nullptr},  // FileTransReq: the file-transfer window, then the chat window
    {7005, nullptr, nullptr},  // Multicast
    {7017, nullptr, nullptr},  // AddGroupMember
    {7018, nullptr, nullptr},  // RemoveGroupMember
    {7019, nullptr, nullptr},  // GroupInfoChange
    {7006, nullptr, nullptr},  // ChatMessage
    {7008, nullptr, nullptr},  // InviteReq
    {7026, nullptr, nullptr},  // ScreenCapImage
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
  auto* popup = new CNotifyWnd();
  // A pop-up without a window never gets the message that deletes it.
  if (!popup->Create(text.c_str(), nullptr, nullptr, seconds)) delete popup;
  CTools::PlaySoundEx(kAlertSound);
}
