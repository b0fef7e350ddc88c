#include "Tessel/ui/chat/ChatClient.h"

#include "Common/LanguageTable.h"

namespace MSGR {

std::wstring IChatClient::GetShowName() {
  const DB::tFriend& peer = GetFriend();
  return peer.nickname.empty() ? peer.fullname : peer.nickname;
}

std::wstring IChatClient::GetStateName() {
  return GetLanguageTable().GetText(GetFriend().online ? L"NAME_CHAT" : L"NAME_MESSAGE");
}

std::wstring IChatClient::GetAvatar() {
  const std::wstring& avatar = GetFriend().avatar;
  return avatar.empty() ? L"user_logo.png" : avatar;
}

std::wstring IChatClient::GetDeviceName() {
  switch (GetFriend().device) {
    case 1: return L"PC客户端";
    case 2:
    case 3:
    case 8: return L"Android客户端";
    case 4: return L"iPhone客户端";
    case 5: return L"iPad客户端";
    case 6: return L"Linux客户端";
    case 7: return L"Mac客户端";
  }
  return std::wstring();
}

}  // namespace MSGR
