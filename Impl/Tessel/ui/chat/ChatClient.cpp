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

}  // namespace MSGR
